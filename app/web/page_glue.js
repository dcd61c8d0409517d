// The page's side of the web build: the progress folder in IndexedDB, the hidden text box, Web
// Audio, links and what a test reads of the page. The C++ side calls in through Module.gk.
Module.gk = (function () {
  'use strict';
  const gk = {status: null, firstFrameMs: null, failure: null};

  // Read the progress folder in before main() runs, so the store starts from what was saved.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/progress');
    FS.mount(IDBFS, {}, '/progress');
    addRunDependency('progress');
    FS.syncfs(true, function (error) {
      if (error) console.error('Progress cannot be read from the browser: ' + error);
      removeRunDependency('progress');
    });
  });

  gk.progress = (function () {
    let writing = false, again = false;
    function persist() {
      if (writing) { again = true; return; }
      writing = true;
      FS.syncfs(false, function (error) {
        writing = false;
        if (error) console.error('Progress cannot be written to the browser: ' + error);
        if (again) { again = false; persist(); }
      });
    }
    return {persist: persist};
  })();

  gk.textBox = (function () {
    let box = null, change = null, enter = false;
    function element() {
      if (box) return box;
      box = document.getElementById('gk-text');
      box.addEventListener('input', function () { change = box.value; });
      box.addEventListener('keydown', function (event) {
        if (event.key === 'Enter' || event.key === 'Escape') { enter = true; event.preventDefault(); }
      });
      return box;
    }
    return {
      focus: function (text) { const b = element(); b.value = text; change = null; b.focus(); },
      blur: function () { element().blur(); },
      show: function (text) { element().value = text; },
      focused: function () { return document.activeElement === element(); },
      takeChange: function () { const c = change; change = null; return c; },
      takeEnter: function () { const e = enter; enter = false; return e; },
    };
  })();

  gk.audio = (function () {
    let context = null, nextVoice = 1;
    const buffers = new Map();  // file -> Promise of an AudioBuffer (null when it cannot be decoded)
    const voices = new Map();   // id -> {source} while playing
    function ensureContext() {
      if (!context) context = new (window.AudioContext || window.webkitAudioContext)();
      return context;
    }
    // Browsers keep sound locked until the first touch, click or key.
    function unlock() { ensureContext().resume(); }
    ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (kind) {
      document.addEventListener(kind, unlock, {capture: true, passive: true});
    });
    function decode(file) {
      if (!buffers.has(file)) {
        let bytes;
        try { bytes = FS.readFile(file); } catch (e) { bytes = null; }
        buffers.set(file, bytes === null ? Promise.resolve(null)
          : ensureContext().decodeAudioData(bytes.slice().buffer).catch(function () { return null; }));
      }
      return buffers.get(file);
    }
    function play(file, volume, pitch, loop) {
      const id = nextVoice++;
      const voice = {source: null};
      voices.set(id, voice);
      if (pitch === 0) return id;  // held still: playing, silent
      decode(file).then(function (buffer) {
        if (!voices.has(id)) return;
        if (!buffer) { console.warn('Sound ' + file + ' cannot be played'); voices.delete(id); return; }
        const ctx = ensureContext();
        const source = ctx.createBufferSource();
        const gain = ctx.createGain();
        source.buffer = buffer;
        source.loop = loop;
        source.playbackRate.value = Math.abs(pitch);
        gain.gain.value = volume;
        source.connect(gain).connect(ctx.destination);
        source.onended = function () { if (voices.get(id) === voice) voices.delete(id); };
        voice.source = source;
        source.start();
      });
      return id;
    }
    function stop(id) {
      const voice = voices.get(id);
      if (!voice) return;
      voices.delete(id);
      if (voice.source) voice.source.stop();
    }
    return {play: play, stop: stop, isPlaying: function (id) { return voices.has(id); }};
  })();

  gk.rectOf = function (path) {
    const size = lengthBytesUTF8(path) + 1, copy = _malloc(size);
    stringToUTF8(path, copy, size);
    const rect = JSON.parse(UTF8ToString(_gk_rect_of(copy)));
    _free(copy);
    return rect;
  };
  gk.openLink = function (url) { window.open(url, '_blank', 'noopener'); };
  gk.firstFrame = function () { if (gk.firstFrameMs === null) gk.firstFrameMs = performance.now(); };
  gk.fail = function (text) {
    gk.failure = text;
    console.error('gravelkid: ' + text);
    const note = document.getElementById('gk-note');
    if (note) { note.textContent = 'The game cannot start: ' + text; note.hidden = false; }
  };
  return gk;
})();
