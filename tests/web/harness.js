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

function status(page) { return page.evaluate(function () { return Module.gk.status; }); }

// Waits until the game clock has run `seconds` past now.
async function waitGameSeconds(page, seconds) {
  const start = (await status(page)).time;
  await waitFor(seconds + ' s of game time', async function () { return (await status(page)).time >= start + seconds; }, 60000 + seconds * 4000);
}

// The one finger, in CSS pixels from the page's top-left, through Chromium's touch input.
async function touch(page, type, x, y) {
  const client = await page.target().createCDPSession();
  await client.send('Input.dispatchTouchEvent', {type: type, touchPoints: type === 'touchEnd' ? [] : [{x: x, y: y, id: 1}]});
  await client.detach();
}
async function tap(page, x, y) {
  await touch(page, 'touchStart', x, y);
  await new Promise(function (r) { setTimeout(r, 120); });
  await touch(page, 'touchEnd', x, y);
}

module.exports = {ROOT, PAGE_DIR, PHONE, serve, launch, openPhonePage, waitFor, status, waitGameSeconds, touch, tap};
