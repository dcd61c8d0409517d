// What the web tests share: the built page served from a local port, the system's Chromium
// (never a downloaded one) without a window, a phone's screen with touch, the page's console
// lines, and the one finger driven through Chromium's touch input.
'use strict';
const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const ROOT = path.resolve(__dirname, '../..');
const PAGE_DIR = process.env.GK_WEB_DIR || path.join(ROOT, 'build-web');
const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// $CHROMIUM names the browser; otherwise the first chromium on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error('no Chromium: install Debian\'s chromium or set CHROMIUM');
}

function serve() {
  return new Promise(function (resolve, reject) {
    const server = spawn(process.execPath, [path.join(ROOT, 'scripts/serve-web'), PAGE_DIR, '--port', '0', '--host', '127.0.0.1'],
                         {stdio: ['ignore', 'pipe', 'inherit']});
    server.on('error', reject);
    server.on('exit', function (code) { reject(new Error('the page server ended with ' + code)); });
    server.stdout.once('data', function (line) {
      const match = /at (http:\S+)/.exec(line.toString());
      if (!match) reject(new Error('the page server said: ' + line));
      else resolve({url: match[1], stop: function () { server.removeAllListeners('exit'); server.kill(); }});
    });
  });
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gk-chromium-'));
  const args = ['--headless=new', '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
                '--disable-renderer-backgrounding', '--disable-background-timer-throttling'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: findChromium(), userDataDir: profile, args: args,
                                          defaultViewport: PHONE, protocolTimeout: 120000});
  return {browser: browser, close: async function () {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }};
}

// A page on the phone's screen whose console lines are kept in `lines`.
async function openPhonePage(browser, url) {
  const page = await browser.newPage();
  await page.emulate({viewport: PHONE, userAgent: (await browser.userAgent()).replace('Headless', '') + ' Mobile'});
  const lines = [];
  page.on('console', function (message) { lines.push(message.text()); });
  page.on('pageerror', function (error) { lines.push('pageerror: ' + error.message); });
  await page.goto(url, {waitUntil: 'load'});
  return {page: page, lines: lines};
}

async function waitFor(what, test, timeoutMs) {
  const end = Date.now() + (timeoutMs || 30000);
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise(function (r) { setTimeout(r, 100); });
  }
}

// The game's status as of its last frame; {} before the first one.
function status(page) {
  return page.evaluate(function () { return (typeof Module !== 'undefined' && Module.gk && Module.gk.status) || {}; });
}

// Waits until the game clock has run `seconds` past now.
async function waitGameSeconds(page, seconds) {
  const start = (await status(page)).time;
  await waitFor(seconds + ' s of game time', async function () { return (await status(page)).time >= start + seconds; }, 60000 + seconds * 4000);
}

// The one finger, in CSS pixels from the page's top-left, through Chromium's touch input.
async function touch(page, type, x, y) {
  if (type === 'touchStart') await page.touchscreen.touchStart(x, y);
  else if (type === 'touchMove') await page.touchscreen.touchMove(x, y);
  else await page.touchscreen.touchEnd();
}
async function tap(page, x, y) {
  await touch(page, 'touchStart', x, y);
  await new Promise(function (r) { setTimeout(r, 120); });
  await touch(page, 'touchEnd', x, y);
}

// Taps the middle of an interface object (by its path from the scene root) once it is shown.
async function tapObject(page, objectPath) {
  const rect = await waitFor(objectPath + ' on screen', function () {
    return page.evaluate(function (p) { return Module.gk.rectOf(p); }, objectPath);
  });
  await tap(page, rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// Shares of a screenshot region's pixels (CSS pixels) that pass each of the given tests of [r, g, b].
async function regionShares(page, shot, region, tests) {
  return page.evaluate(async function (base64, region, tests, density) {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(region.x * density, region.y * density, region.width * density, region.height * density).data;
    const passes = tests.map(function (source) { return new Function('r', 'g', 'b', 'return ' + source); });
    const counts = passes.map(function () { return 0; });
    for (let i = 0; i < pixels.length; i += 4)
      passes.forEach(function (pass, k) { if (pass(pixels[i], pixels[i + 1], pixels[i + 2])) counts[k]++; });
    return counts.map(function (count) { return count / (pixels.length / 4); });
  }, shot.toString('base64'), region, tests, PHONE.deviceScaleFactor);
}

// The page's saved progress, read from the browser's IndexedDB as the page left it.
function storedProgress(page) {
  return page.evaluate(function () {
    return new Promise(function (resolve, reject) {
      const open = indexedDB.open('/progress');
      open.onerror = function () { reject(new Error('no progress database')); };
      open.onsuccess = function () {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) { resolve(null); return; }
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/progress/prefs.json');
        get.onsuccess = function () {
          resolve(get.result ? JSON.parse(new TextDecoder().decode(get.result.contents)) : null);
        };
        get.onerror = function () { reject(new Error('the progress file cannot be read')); };
      };
    });
  });
}

// Runs one test body with a served page and a fresh browser, and exits 0 when it passes.
function run(body) {
  (async function () {
    const server = await serve();
    const chromium = await launch();
    try {
      await body(chromium.browser, server.url);
    } finally {
      await chromium.close();
      server.stop();
    }
  })().then(function () { console.log('passed'); process.exit(0); },
            function (error) { console.error('FAILED: ' + (error && error.stack || error)); process.exit(1); });
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

module.exports = {ROOT, PAGE_DIR, PHONE, serve, launch, openPhonePage, waitFor, status, waitGameSeconds, touch, tap,
                  tapObject, regionShares, storedProgress, run, check};
