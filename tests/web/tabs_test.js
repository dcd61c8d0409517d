// Two tabs of the game share the browser's storage: each commit writes the whole progress file, so
// the last one wins whole and the file is never a mix of the two; a tab that commits nothing new
// never writes its older file over the other's; a reload reads the last commit cleanly.
'use strict';
const h = require('./harness');

function firstFrame(page) {
  return h.waitFor('the first frame', function () { return page.evaluate(function () { return Module.gk.firstFrameMs; }); }, 90000);
}

h.run(async function (browser, url) {
  // A tab in the background draws no frames, so each tab starts while it is in front.
  const first = await h.openPhonePage(browser, url);
  await firstFrame(first.page);
  const second = await h.openPhonePage(browser, url);
  await firstFrame(second.page);

  await first.page.bringToFront();
  await h.tapObject(first.page, 'Canvas/Question/Yes');
  await h.waitFor('the first tab\'s answer in the store', async function () {
    const saved = await h.storedProgress(first.page);
    return saved && saved.result_gdpr_sdk === 1;
  });

  // The second tab still shows the question it opened with; its answer is committed after the first's.
  await second.page.bringToFront();
  await h.tapObject(second.page, 'Canvas/Question/No');
  const secondAnswer = await h.waitFor('the second tab\'s answer in the store', async function () {
    const saved = await h.storedProgress(second.page);
    return saved && saved.result_gdpr_sdk === 0 && saved;
  });
  h.check(JSON.stringify(secondAnswer) === JSON.stringify({result_gdpr: 1, result_gdpr_sdk: 0}),
          'the stored file is not the second tab\'s whole: ' + JSON.stringify(secondAnswer));

  // The first tab, shown and hidden again, commits nothing new and so writes nothing over it.
  await first.page.bringToFront();
  await h.waitGameSeconds(first.page, 0.3);
  await second.page.bringToFront();
  await new Promise(function (r) { setTimeout(r, 1000); });
  h.check((await h.storedProgress(second.page)).result_gdpr_sdk === 0,
          'the first tab, hidden, put its older answer over the second tab\'s');
  await first.page.close();
  await second.page.reload({waitUntil: 'load'});
  await firstFrame(second.page);
  await h.waitGameSeconds(second.page, 0.5);
  const reloaded = await h.storedProgress(second.page);  // the main scene adds its own keys to it
  h.check(reloaded.result_gdpr === 1 && reloaded.result_gdpr_sdk === 0,
          'the closed first tab put its older answer over the second tab\'s: ' + JSON.stringify(reloaded));
  h.check(!second.lines.some(function (line) { return /corrupt|cannot be read/i.test(line); }), 'the stored progress was not read cleanly');
});
