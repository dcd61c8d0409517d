// A new player on a phone's screen: answers the consent question by touch, starts a run by a tap,
// holds a finger to ride (the road around the skater moves under him), lifts, and after a reload
// the page remembers the consent (it opens on the menu) and the stored progress is whole. Turned
// sideways, the canvas follows the screen at its pixel density.
'use strict';
const fs = require('fs');
const path = require('path');
const h = require('./harness');

const SHOTS = process.env.GK_SHOT_DIR || path.join(h.ROOT, 'build', 'web_shots');
const CENTRE = {x: h.PHONE.width / 2, y: h.PHONE.height / 2};
// Below the skater, down to the banner: ground he has yet to reach in the menu, road once he rides.
const BEHIND_SKATER = {x: 70, y: 520, width: 250, height: 200};
const SKY = 'b > 200 && g > 170 && r < 170';
const ROAD = 'r < 90 && g < 100 && b < 110';

h.run(async function (browser, url) {
  fs.mkdirSync(SHOTS, {recursive: true});
  const {page, lines} = await h.openPhonePage(browser, url);
  await h.waitFor('the first frame', function () { return page.evaluate(function () { return Module.gk.firstFrameMs; }); }, 90000);
  h.check((await h.status(page)).scene === 'GDPR', 'a new player does not see the consent question first');

  await h.tapObject(page, 'Canvas/Question/Yes');
  await h.tapObject(page, 'Canvas/Thanks/Close');
  await h.waitFor('the main scene', async function () { return (await h.status(page)).scene === 'Main'; });
  await h.waitGameSeconds(page, 2.5);  // the menu is up and the banner has loaded
  const menu = await page.screenshot({path: path.join(SHOTS, 'web_menu.png')});
  const [menuSky] = await h.regionShares(page, menu, BEHIND_SKATER, [SKY]);
  h.check(menuSky > 0.5, 'the menu shows the ground past the road\'s start below the skater (sky share ' + menuSky + ')');

  await h.tap(page, CENTRE.x, CENTRE.y);  // starts the run; the skater rides from the next press
  await h.waitGameSeconds(page, 0.6);
  const before = (await h.status(page)).camera;
  await h.touch(page, 'touchStart', CENTRE.x, CENTRE.y);
  await h.waitGameSeconds(page, 1.2);
  const riding = await page.screenshot({path: path.join(SHOTS, 'web_riding.png')});
  const [rideSky, rideRoad] = await h.regionShares(page, riding, BEHIND_SKATER, [SKY, ROAD]);
  h.check(rideRoad > 0.4 && rideSky < 0.2,
          'riding, the road lies behind the skater (road ' + rideRoad + ', sky ' + rideSky + ')');
  const moving = (await h.status(page)).camera;
  h.check(Math.hypot(moving[0] - before[0], moving[2] - before[2]) > 2, 'the camera did not follow a ride');

  await h.touch(page, 'touchEnd');
  await h.waitGameSeconds(page, 0.5);
  const stopped = (await h.status(page)).camera;
  await h.waitGameSeconds(page, 0.5);
  const still = (await h.status(page)).camera;
  h.check(Math.hypot(still[0] - stopped[0], still[2] - stopped[2]) < 0.05, 'the skater rides on after the finger lifted');

  const saved = await h.storedProgress(page);
  h.check(saved && saved.result_gdpr === 1 && saved.result_gdpr_sdk === 1,
          'the consent is not in the browser\'s storage: ' + JSON.stringify(saved));
  await page.reload({waitUntil: 'load'});
  await h.waitFor('the first frame after the reload', function () { return page.evaluate(function () { return Module.gk.firstFrameMs; }); }, 90000);
  await h.waitFor('the main scene after the reload', async function () { return (await h.status(page)).scene === 'Main'; });
  h.check(!lines.some(function (line) { return /corrupt|cannot be read/i.test(line); }), 'the stored progress was not read whole');
  h.check(JSON.stringify(await h.storedProgress(page)) === JSON.stringify(saved), 'the reload changed the stored progress');
  await page.screenshot({path: path.join(SHOTS, 'web_reloaded.png')});

  await page.setViewport(Object.assign({}, h.PHONE, {width: h.PHONE.height, height: h.PHONE.width}));
  const canvas = function () { return page.evaluate(function () { return [Module.canvas.width, Module.canvas.height]; }); };
  const wanted = [h.PHONE.height * h.PHONE.deviceScaleFactor, h.PHONE.width * h.PHONE.deviceScaleFactor];
  await h.waitFor('the canvas to follow the turned screen', async function () {
    return JSON.stringify(await canvas()) === JSON.stringify(wanted);
  }, 10000).catch(async function () { throw new Error('the canvas is ' + (await canvas()) + ', not ' + wanted); });
});
