// A player's first levels on a phone's screen: consent, the menu, a ride held to the finish and its
// reward claimed, a crash on a later level and the continue video watched to its end (the ride
// goes on), the shop opened and left; after a reload the coins and the level are still there.
'use strict';
const fs = require('fs');
const path = require('path');
const h = require('./harness');

const SHOTS = process.env.GK_SHOT_DIR || path.join(h.ROOT, 'build', 'web_shots');
const CENTRE = {x: h.PHONE.width / 2, y: h.PHONE.height / 2};

function rect(page, objectPath) { return page.evaluate(function (p) { return Module.gk.rectOf(p); }, objectPath); }
function shot(page, name) {
  fs.mkdirSync(SHOTS, {recursive: true});
  return page.screenshot({path: path.join(SHOTS, name)});
}

// Holds the finger down until the run ends; which way it ended.
async function holdUntilTheEnd(page) {
  await h.touch(page, 'touchStart', CENTRE.x, CENTRE.y);
  const outcome = await h.waitFor('the end of the run', async function () {
    if (await rect(page, 'Canvas/SuccessPanel/Claims/ClaimButton')) return 'finish';
    if (await rect(page, 'Canvas/GameOverPanel/ContinuePanel/WatchButton')) return 'crash';
    if (await rect(page, 'Canvas/GameOverPanel/RestartButton')) return 'over';
    return null;
  }, 180000);
  await h.touch(page, 'touchEnd');
  return outcome;
}

// Starts the run from the menu and rides it to its end.
async function ride(page) {
  await h.waitFor('the menu', function () { return rect(page, 'Canvas/MainPanel/ShopButton'); });
  await h.waitGameSeconds(page, 1);
  await h.tap(page, CENTRE.x, CENTRE.y);
  await h.waitGameSeconds(page, 0.6);
  return holdUntilTheEnd(page);
}

async function claim(page) {
  const stored = await h.storedProgress(page);
  const before = {CurrentLevel: stored.CurrentLevel || 0, CurrentMoney: stored.CurrentMoney || 0};  // the store's defaults
  const reward = before.CurrentLevel * 15 + 50;
  await shot(page, 'web_success.png');
  await h.tapObject(page, 'Canvas/SuccessPanel/Claims/ClaimButton');
  await h.waitFor('the claimed reward in the store', async function () {
    const saved = await h.storedProgress(page);
    return saved.CurrentMoney === before.CurrentMoney + reward && saved.CurrentLevel === before.CurrentLevel + 1;
  }).catch(async function (error) {
    throw new Error(error.message + ': ' + JSON.stringify(before) + ' then ' + JSON.stringify(await h.storedProgress(page)));
  });
}

// Watches the continue video to its end; the run then goes on from where he fell.
async function continueByVideo(page, lines) {
  await shot(page, 'web_crash.png');
  await h.tapObject(page, 'Canvas/GameOverPanel/ContinuePanel/WatchButton');
  await h.waitGameSeconds(page, 1);
  await shot(page, 'web_video.png');
  h.check(!(await rect(page, 'Canvas/GameOverPanel/ContinuePanel/WatchButton')), 'the continue offer stays up while the video plays');
  await h.waitFor('the video to end and the run to go on', async function () {
    return !(await rect(page, 'Canvas/GameOverPanel'));
  }, 60000);
  const before = (await h.status(page)).camera;
  await h.touch(page, 'touchStart', CENTRE.x, CENTRE.y);
  await h.waitGameSeconds(page, 0.8);
  await h.touch(page, 'touchEnd');
  const after = (await h.status(page)).camera;
  h.check(Math.hypot(after[0] - before[0], after[2] - before[2]) > 1, 'the run does not go on after the video');
}

async function restart(page) {
  if (await rect(page, 'Canvas/GameOverPanel/ContinuePanel/NoButton'))
    await h.tapObject(page, 'Canvas/GameOverPanel/ContinuePanel/NoButton');
  await h.tapObject(page, 'Canvas/GameOverPanel/RestartButton');
}

h.run(async function (browser, url) {
  const {page, lines} = await h.openPhonePage(browser, url);
  await h.waitFor('the first frame', function () { return page.evaluate(function () { return Module.gk.firstFrameMs; }); }, 90000);
  await h.tapObject(page, 'Canvas/Question/Yes');
  await h.tapObject(page, 'Canvas/Thanks/Close');
  await h.waitFor('the main scene', async function () { return (await h.status(page)).scene === 'Main'; });

  // A finger held all the way reaches the finish or runs into an obstacle, as the timing falls.
  let finished = false, continued = false;
  for (let run = 0; run < 12 && !(finished && continued); ++run) {
    let outcome = await ride(page);
    if (outcome === 'crash' && !continued) {
      await continueByVideo(page, lines);
      continued = true;
      outcome = await holdUntilTheEnd(page);
    }
    if (outcome === 'finish') {
      await claim(page);
      finished = true;
    } else {
      await restart(page);
    }
  }
  h.check(finished, 'no run reached the finish');
  h.check(continued, 'no run ended in a crash with the continue offer');

  const saved = await h.storedProgress(page);
  await page.reload({waitUntil: 'load'});
  await h.waitFor('the main scene after the reload', async function () { return (await h.status(page)).scene === 'Main'; }, 90000);
  await h.waitGameSeconds(page, 1);
  h.check(JSON.stringify(await h.storedProgress(page)) === JSON.stringify(saved), 'the reload changed the stored progress');
  await h.tapObject(page, 'Canvas/MainPanel/ShopButton');
  await h.waitFor('the shop', function () { return rect(page, 'Shop/ShopCanvas/ShopPanel/BackButton'); });
  await h.waitGameSeconds(page, 0.5);
  await shot(page, 'web_shop.png');
  await h.tapObject(page, 'Shop/ShopCanvas/ShopPanel/BackButton');
  await h.waitFor('the menu again', function () { return rect(page, 'Canvas/MainPanel/ShopButton'); });
  h.check(!lines.some(function (line) { return /^pageerror|cannot be played/.test(line); }),
          'the page had errors: ' + lines.filter(function (line) { return /^pageerror|cannot be played/.test(line); }).join('\n'));
});
