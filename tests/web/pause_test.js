// The page hidden pauses the game as a phone app pauses: the clock stops, a held finger no longer
// rides, and the progress is in the browser's storage before the page goes; shown again, the game
// runs on and the skater rides only on a new press.
'use strict';
const h = require('./harness');

const CENTRE = {x: h.PHONE.width / 2, y: h.PHONE.height / 2};

// What a browser does when the tab goes to the background or comes back.
function setHidden(page, hidden) {
  return page.evaluate(function (hidden) {
    Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});
    Object.defineProperty(document, 'visibilityState', {value: hidden ? 'hidden' : 'visible', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

function sleep(ms) { return new Promise(function (r) { setTimeout(r, ms); }); }
function moved(a, b) { return Math.hypot(a[0] - b[0], a[2] - b[2]); }

h.run(async function (browser, url) {
  const {page, lines} = await h.openPhonePage(browser, url);
  await h.waitFor('the first frame', function () { return page.evaluate(function () { return Module.gk.firstFrameMs; }); }, 90000);
  await h.tapObject(page, 'Canvas/Question/Yes');
  await h.tapObject(page, 'Canvas/Thanks/Close');
  await h.waitFor('the main scene', async function () { return (await h.status(page)).scene === 'Main'; });
  await h.waitGameSeconds(page, 1);
  await h.tap(page, CENTRE.x, CENTRE.y);
  await h.waitGameSeconds(page, 0.6);
  await h.touch(page, 'touchStart', CENTRE.x, CENTRE.y);
  await h.waitGameSeconds(page, 0.5);

  await setHidden(page, true);
  const hidden = await h.waitFor('the game to pause', async function () {
    const now = await h.status(page);
    return now.paused && now;
  }, 5000);
  h.check((await h.storedProgress(page)).result_gdpr === 1, 'the progress was not stored before the page was hidden');
  await sleep(700);
  const later = await h.status(page);
  h.check(later.time === hidden.time, 'the game clock ran on in a hidden page (' + hidden.time + ' s, then ' + later.time + ' s)');

  await setHidden(page, false);
  await h.waitFor('the game to run again', async function () { return (await h.status(page)).time > later.time; });
  h.check(!(await h.status(page)).paused, 'the page shown again is still paused');
  const resumed = (await h.status(page)).camera;
  await h.waitGameSeconds(page, 0.6);
  h.check(moved((await h.status(page)).camera, resumed) < 0.05, 'the finger held through the pause still rides');

  await h.touch(page, 'touchEnd');
  await h.touch(page, 'touchStart', CENTRE.x, CENTRE.y);
  const pressed = (await h.status(page)).camera;
  await h.waitGameSeconds(page, 0.6);
  h.check(moved((await h.status(page)).camera, pressed) > 1, 'a new press after the pause does not ride');
  await h.touch(page, 'touchEnd');
  h.check(!lines.some(function (line) { return /^pageerror/.test(line); }), 'the page had errors: ' + lines.join('\n'));
});
