// SPDX-License-Identifier: MIT
// The page's half of the web host: what the game's waits await, the canvas
// it is shown on, the speaker, and the browser's storage for saved games.
// The compiled game runs in steps: each runs it on to a wait, which the page
// awaits here before it calls the next (play). The game calls the rest as
// Module.rozedHost.*; the bar (bar.js) and the tests reach them through
// window.rozed.
'use strict';

(function () {
  // The figures shared with the desktop (frontends/common/pacing.h,
  // src/machine/key.h, src/machine/savedGameFiles.h), written by the build
  // into figures.js before this script. keyCharacterLimit: codes from here on
  // are scan codes. repeatDelayMs, repeatIntervalMs: a held on-screen key
  // repeats as a desktop keyboard does. savedGameFiles: a saved game's files,
  // {prefix, extensions: [hero, objects]}, as the game names them.
  const { keyCharacterLimit, toneVolume, rampSeconds, audioLeadSeconds, scanCodes } = rozedFigures;
  const { repeatDelayMs, repeatIntervalMs, savedGameFiles } = rozedFigures;
  // The page's own: typed keys are never dropped (held keys' repeats never
  // pile up, see queueKey), so the queue's limit is only against a runaway source.
  const keyQueueDepth = 4096;
  const presentWaitLimitMs = 100; // a wait gives up on a frame the browser does not draw (a hidden frame)
  const presentsKept = 2000;
  const audioStartDelay = 0.01;
  const audioRestSeconds = 2;    // silence after which the speaker is stopped
  const shortestTimerMs = 4;      // browsers clamp shorter timers; shorter waits add up instead
  const storeName = '/saves';
  const soundsKept = 100000;

  const controlKeys = { Enter: 13, Backspace: 8, Escape: 27, Tab: 9 };

  const params = new URLSearchParams(location.search);
  const seed = params.get('seed');

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const source = document.createElement('canvas');  // the screen at its own size
  const sourceContext = source.getContext('2d');

  const state = {
    keys: [],               // {code, repeat}: what the game has still to read
    held: new Map(),        // code -> the repeat timer of a key held on the page's own controls
    wakeUp: null,           // resolves the wait the game is in, if it waits for a key
    settledWaiters: [],
    sleepingUntilKey: false,
    deadline: 0,            // where a run of short pauses has got to, in performance.now() terms
    audio: null,
    master: null,
    audioEnd: 0,
    audioAllowed: false,    // the player has pressed or clicked: the speaker may start
    audioRest: null,
    tonesPlayed: 0,         // through WebAudio
    muted: false,
    frame: null,            // the last screen the game showed: {image, width, height, border}
    firstFrameAt: null,
    presentPending: false,  // the game has shown a screen the display has not had yet
    presentRequested: false,
    presentWaiters: [],
    presents: [],           // [animation frame time, ms spent] of each present, the last presentsKept
    scale: { x: 0, y: 0 },  // the canvas holds the screen at these whole multiples
    importPending: false,
    importWaiters: [],
    sounds: [],             // every note, tone and rest, as [hz, seconds, silenceAfter]
    storage: false,
    ended: false,
    failure: null,          // what stopped the compiled game, if it failed
  };

  // When the compiled game fails (an error it could not go on from), whoever
  // waits for it hears so.
  function failed(reason) {
    if (state.failure) return;
    state.failure = 'The game failed: ' + String((reason && reason.message) || reason);
    console.error(state.failure);
    for (const settled of state.settledWaiters.splice(0)) settled.reject(new Error(state.failure));
  }
  window.addEventListener('error', (e) => failed(e.error || e.message));
  window.addEventListener('unhandledrejection', (e) => failed(e.reason));

  function borderCss(rgb) {
    return '#' + rgb.toString(16).padStart(6, '0');
  }

  // 4:3, as the screen's 200 rows were shown as 240 on a monitor of the time.
  // The canvas holds the screen at whole multiples (sharp, every row as thick
  // as its neighbour) at least as large as the picture on the display, and
  // the compositor scales it smoothly to the 4:3 box: one putImageData and
  // one unsmoothed copy per present, and the smooth step costs the page nothing.
  function pictureBox() {
    const box = canvas.parentElement;
    const w = box.clientWidth, h = box.clientHeight;
    let dw = w, dh = w * 3 / 4;
    if (dh > h) { dh = h; dw = h * 4 / 3; }
    return { left: (w - dw) / 2, top: (h - dh) / 2, width: dw, height: dh };
  }

  function fitCanvas() {
    const box = pictureBox();
    const style = canvas.style;
    style.left = box.left + 'px';
    style.top = box.top + 'px';
    style.width = box.width + 'px';
    style.height = box.height + 'px';
    // A new size of the canvas clears it: that waits for the next present.
    if (state.frame && (canvas.width !== wantedWidth() || canvas.height !== wantedHeight())) requestPresent();
  }
  function wantedScale(pixels, cells) {
    return Math.max(1, Math.ceil(pixels * (window.devicePixelRatio || 1) / cells - 0.01));
  }
  const wantedWidth = () => state.frame.width * wantedScale(pictureBox().width, state.frame.width);
  const wantedHeight = () => state.frame.height * wantedScale(pictureBox().height, state.frame.height);

  function present(frameTime) {
    const frame = state.frame;
    state.presentPending = false;
    const started = performance.now();
    sourceContext.putImageData(frame.image, 0, 0);
    const w = wantedWidth(), h = wantedHeight();
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, 0, w, h);
    if (frame.shownBorder !== frame.border) {
      canvas.parentElement.style.backgroundColor = borderCss(frame.border);
      frame.shownBorder = frame.border;
    }
    if (state.presents.length >= presentsKept) state.presents.shift();
    state.presents.push([frameTime, performance.now() - started]);
  }

  function releasePresentWaiters() {
    for (const done of state.presentWaiters.splice(0)) done();
  }

  // At most one present an animation frame, and none in a hidden tab.
  function requestPresent() {
    state.presentPending = true;
    if (state.presentRequested) return;
    state.presentRequested = true;
    requestAnimationFrame((frameTime) => {
      state.presentRequested = false;
      if (state.presentPending && state.frame && !document.hidden) present(frameTime);
      releasePresentWaiters();
    });
  }

  // Resolves once the display has the last screen shown: a busy game waits
  // here, so that the browser draws between its steps and every step is seen.
  function presented() {
    if (!state.presentPending || document.hidden) return Promise.resolve();
    return new Promise((resolve) => {
      state.presentWaiters.push(resolve);
      setTimeout(resolve, presentWaitLimitMs);
    });
  }

  new ResizeObserver(fitCanvas).observe(canvas.parentElement);
  // A hidden tab draws nothing; the last screen is drawn when it shows again.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      releasePresentWaiters();
    } else if (state.frame) {
      present(performance.now());
    }
  });

  function wake() {
    if (state.wakeUp) state.wakeUp();
  }

  // A held key's repeats never queue up behind each other: while one waits
  // unread the next is dropped, so the hero walks as fast as the game reads,
  // and stops when the key is released. Typed keys all wait their turn.
  function queueKey(code, repeat = false) {
    if (repeat && state.keys.some((k) => k.repeat && k.code === code)) return;
    if (state.keys.length < keyQueueDepth) state.keys.push({ code, repeat });
    wake();
  }

  function releaseKey(code) {
    state.keys = state.keys.filter((k) => !(k.repeat && k.code === code));
  }

  // Keys of the page's own controls (touch, gamepad): `key` is a game key
  // code or a KeyboardEvent key ('ArrowRight', 'Enter', ' ', 'a').
  function codeOf(key) {
    return typeof key === 'number' ? key : keyCode({ key: String(key), ctrlKey: false, metaKey: false, altKey: false });
  }
  function holdKey(key) {
    const code = codeOf(key);
    if (code === null || state.held.has(code)) return;
    unlockAudio();
    queueKey(code);
    const timer = setTimeout(function repeat() {
      queueKey(code, true);
      state.held.set(code, setTimeout(repeat, repeatIntervalMs));
    }, repeatDelayMs);
    state.held.set(code, timer);
  }
  function letGoKey(key) {
    const code = codeOf(key);
    if (code === null) return;
    clearTimeout(state.held.get(code));
    state.held.delete(code);
    releaseKey(code);
  }
  function letGoAll() {
    for (const code of [...state.held.keys()]) letGoKey(code);
    state.keys = state.keys.filter((k) => !k.repeat);
  }

  // The game's key value for a keydown, or null for a key the game has no use for.
  function keyCode(e) {
    if (e.key in scanCodes) return keyCharacterLimit + scanCodes[e.key];
    // AltGr types characters on many layouts; Ctrl, Alt and the Meta key make shortcuts.
    const altGr = e.getModifierState && e.getModifierState('AltGraph');
    if (!altGr && (e.ctrlKey || e.metaKey || e.altKey)) return null;
    if (e.key in controlKeys) return controlKeys[e.key];
    if (e.key.length === 1) {
      const c = e.key.charCodeAt(0);
      if (c >= 32 && c < 127) return c;
    }
    return null;
  }

  // Every key given to it is the game's (ui.js listens on the whole page and
  // keeps back what the page needs): none scrolls the page or reaches the
  // browser's shortcuts. Alt+Enter toggles full screen, as on the desktop.
  function onKeyDown(e) {
    e.preventDefault();
    e.stopPropagation();
    unlockAudio();
    if (e.key === 'Enter' && e.altKey) {
      if (!e.repeat) window.rozed.toggleFullscreen();
      return;
    }
    const code = keyCode(e);
    if (code !== null) queueKey(code, e.repeat);
  }
  function onKeyUp(e) {
    const code = keyCode(e);
    if (code !== null) releaseKey(code);
  }
  // A key released elsewhere sends no keyup here: the held keys stop.
  window.addEventListener('blur', letGoAll);
  canvas.addEventListener('pointerdown', () => {
    unlockAudio();
    canvas.focus();
  });

  // Browsers hold audio until the player has pressed or clicked something.
  function unlockAudio() {
    if (state.audioAllowed) return;
    if (!state.audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      state.audio = new Context();
      state.master = state.audio.createGain();
      state.master.gain.value = state.muted ? 0 : 1;
      state.master.connect(state.audio.destination);
    }
    state.audioAllowed = true;
    if (state.audio.state === 'suspended') state.audio.resume().then(restAudioLater);
    else restAudioLater();
  }

  function timer(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
  }

  // Pauses are kept on a running deadline, so a run of pauses each shorter
  // than a browser's timer still takes its whole time, and no longer.
  async function sleep(seconds, showing = true) {
    const now = performance.now();
    state.deadline = Math.max(state.deadline, now) + seconds * 1000;
    const left = state.deadline - now;
    await Promise.all([left >= shortestTimerMs ? timer(left) : null, showing ? presented() : null]);
  }

  // A silent speaker costs the browser's audio service its time: it is
  // stopped a while after the last note and started again for the next.
  function restAudioLater() {
    clearTimeout(state.audioRest);
    const idle = (state.audioEnd - state.audio.currentTime + audioRestSeconds) * 1000;
    state.audioRest = setTimeout(() => {
      if (state.audio.state === 'running') state.audio.suspend();
    }, idle);
  }

  async function sound(hz, seconds, silenceAfter) {
    if (state.sounds.length < soundsKept) state.sounds.push([hz, seconds, silenceAfter]);
    const audio = state.audio;
    if (audio && audio.state === 'suspended' && state.audioAllowed) {
      clearTimeout(state.audioRest);
      await audio.resume();
    }
    // A tone's screen may be gone before the display could have it (a step
    // shows the hero only once the tone is over): a sound never waits for a present.
    if (!audio || audio.state !== 'running') return sleep(seconds + silenceAfter, false);
    const start = Math.max(audio.currentTime + audioStartDelay, state.audioEnd);
    if (hz > 0 && seconds > 0) {
      const oscillator = audio.createOscillator();
      oscillator.type = 'square';
      oscillator.frequency.value = hz;
      const edge = audio.createGain();
      const ramp = Math.min(rampSeconds, seconds / 2);
      edge.gain.setValueAtTime(0, start);
      edge.gain.linearRampToValueAtTime(toneVolume, start + ramp);
      edge.gain.setValueAtTime(toneVolume, start + seconds - ramp);
      edge.gain.linearRampToValueAtTime(0, start + seconds);
      oscillator.connect(edge).connect(state.master);
      oscillator.start(start);
      state.tonesPlayed++;
      oscillator.stop(start + seconds);
    }
    state.audioEnd = start + seconds + silenceAfter;
    state.deadline = 0;
    restAudioLater();
    const left = (state.audioEnd - audio.currentTime - audioLeadSeconds) * 1000;
    if (left > 0) await timer(left);
  }

  function waitForKey(milliseconds) {
    if (state.keys.length || state.importPending) return presented();
    state.deadline = 0;
    return new Promise((resolve) => {
      let timeout = null;
      state.wakeUp = () => {
        if (timeout !== null) clearTimeout(timeout);
        state.wakeUp = null;
        state.sleepingUntilKey = false;
        resolve();
      };
      if (milliseconds >= 0) {
        timeout = setTimeout(state.wakeUp, milliseconds);
      } else {
        state.sleepingUntilKey = true;
        for (const settled of state.settledWaiters.splice(0)) settled.resolve();
      }
    });
  }

  // The game's screen is kept, and handed to the display at its next frame.
  function show(rgba, width, height, border) {
    if (!state.frame || state.frame.width !== width) {
      source.width = width;
      source.height = height;
      state.frame = { image: new ImageData(width, height), width, height, border, shownBorder: null };
      fitCanvas();
    }
    state.frame.image.data.set(rgba.subarray(0, width * height * 4));
    state.frame.border = border;
    if (state.firstFrameAt === null) state.firstFrameAt = performance.now();
    requestPresent();
  }

  // ---- saved games: the browser's IndexedDB behind the saves directory ----

  function fs() {
    return Module.FS;
  }

  function syncfs(populate) {
    return new Promise((resolve) => {
      try {
        fs().syncfs(populate, (error) => resolve(!error));
      } catch (e) {
        resolve(false);
      }
    });
  }

  // A save is a single transaction of IndexedDB (the old pair or the new),
  // and the game says "saved..." only once it is on disk, not merely queued.
  function strictDurability() {
    const dbs = fs().filesystems.IDBFS.dbs;
    for (const name of Object.keys(dbs)) {
      const db = dbs[name];
      if (db.rozedStrict) continue;
      const transaction = db.transaction.bind(db);
      db.transaction = (stores, mode) => transaction(stores, mode, { durability: 'strict' });
      db.rozedStrict = true;
    }
  }

  async function openSaves(dir) {
    try {
      fs().mkdir(dir);
      fs().mount(fs().filesystems.IDBFS, {}, dir);
    } catch (e) {
      return false;
    }
    state.storage = await syncfs(true);
    if (!state.storage) window.rozed.note('This browser keeps no saved games: saving will fail.');
    return state.storage;
  }

  async function syncSaves() {
    if (!state.storage) return false;
    strictDurability();
    if (await syncfs(false)) return true;
    // What could not be stored goes: the game says "save failed...", and
    // its saves directory holds what the browser holds.
    await syncfs(true);
    return false;
  }

  // The game number of a file of a saved game, or null.
  function savedGameNumber(name, extension) {
    const { prefix } = savedGameFiles;
    if (!name.startsWith(prefix) || !name.endsWith(extension)) return null;
    const number = name.slice(prefix.length, name.length - extension.length);
    return number.length >= 1 && number.length <= 255 && !/[/\\\0]/.test(number) ? number : null;
  }

  function isSavedGameFile(name) {
    return savedGameFiles.extensions.some((extension) => savedGameNumber(name, extension) !== null);
  }

  function pairs() {
    const names = fs().readdir(storeName);
    const [hero, objects] = savedGameFiles.extensions;
    const out = {};
    for (const name of names) {
      const number = savedGameNumber(name, hero);
      const other = savedGameFiles.prefix + number + objects;
      if (number === null || !names.includes(other)) continue;
      for (const file of [name, other]) out[file] = fs().readFile(storeName + '/' + file, { encoding: 'utf8' });
    }
    return out;
  }

  // Puts the files of an import where the game checks them, then asks for
  // them to be checked between the game's next two steps; resolves with
  // {imported, message}.
  function importFiles(files) {
    const dir = '/import';
    try {
      fs().mkdir(dir);
    } catch (e) {
      // there already
    }
    for (const name of fs().readdir(dir)) {
      if (name !== '.' && name !== '..') fs().unlink(dir + '/' + name);
    }
    for (const [name, text] of Object.entries(files)) fs().writeFile(dir + '/' + name, text);
    return new Promise((resolve) => {
      state.importWaiters.push(resolve);
      state.importPending = true;
      wake();
    });
  }

  function importDone(imported, message) {
    for (const done of state.importWaiters.splice(0)) done({ imported, message });
  }

  // An import asked for is made between two steps of the game, never in one:
  // the compiled game checks and writes every pair, then one sync keeps them
  // all, or the stored saves come back as they were.
  async function importIfAsked() {
    if (!host.importAsked()) return;
    const at = Module._rozed_importSaves() >> 2;
    let imported = Module.HEAP32[at] !== 0, touched = Module.HEAP32[at + 1] !== 0;
    let message = Module.UTF8ToString(Module.HEAPU32[at + 2]);
    if (imported && !(await host.syncSaves())) {
      [imported, touched, message] = [false, true, 'Not imported: the browser could not store the saved games.'];
    }
    if (!imported && touched) await host.restoreSaves();
    importDone(imported, message);
  }

  // The game's steps. Each returns where in the wasm memory it says what the
  // game now waits for (PageWait in webHost.h: kind and milliseconds as two
  // int32, then hz, seconds and silenceAfter as float64); the page awaits
  // that, through the host's own functions (which ui.js may wrap), and runs
  // the next step with the answer. Nothing of the game runs in between.
  const waitKinds = { key: 1, sound: 2, sleep: 3, keepSaves: 4 };
  async function play(savesDir, first) {
    await host.openSaves(savesDir);
    for (let at = first; ;) {
      const int32 = Module.HEAP32, float64 = Module.HEAPF64, i = at >> 2, f = at >> 3;
      const kind = int32[i], milliseconds = int32[i + 1];
      const hz = float64[f + 1], seconds = float64[f + 2], silenceAfter = float64[f + 3];
      let kept = false;
      if (kind === waitKinds.key) await host.waitForKey(milliseconds);
      else if (kind === waitKinds.sound) await host.sound(hz, seconds, silenceAfter);
      else if (kind === waitKinds.sleep) await host.sleep(seconds);
      else if (kind === waitKinds.keepSaves) kept = await host.syncSaves();
      else return;
      await importIfAsked();
      at = Module._rozed_step(kept ? 1 : 0);
    }
  }

  const host = {
    play: (savesDir, first) => play(savesDir, first).catch(failed),
    takeKey: () => (state.keys.length ? state.keys.shift().code : -1),
    waitForKey,
    sleep,
    sound,
    timeOfDay() {
      const d = new Date();
      return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
    },
    show,
    log: (text) => window.rozed.log(text),
    status: (health, money) => window.rozed.status(health, money),
    importAsked() {
      const asked = state.importPending;
      state.importPending = false;
      return asked;
    },
    importDone,
    openSaves,
    syncSaves,
    restoreSaves: () => syncfs(true),
    ended(failure) {
      state.ended = true;
      importDone(false, 'Not imported: the game has ended; reload the page first.');
      window.rozed.gameEnded(failure);
    },
  };

  window.Module = {
    arguments: seed !== null && /^[0-9]+$/.test(seed) ? ['--seed', seed] : [],
    rozedHost: host,
    print: (text) => console.log(text),
    onAbort: failed,
    printErr: (text) => console.error(text),
  };

  // What the bar and the tests use.
  window.rozed = {
    // The game's screen as the game drew it: {width, height, rgba}.
    screen() {
      const f = state.frame;
      if (!f) return null;
      return { width: f.width, height: f.height, rgba: new Uint8ClampedArray(f.image.data) };
    },
    // Resolves when the game next waits for a key with none left to read.
    // Rejects if the compiled game failed (an error it could not go on from).
    settled() {
      if (state.failure) return Promise.reject(new Error(state.failure));
      if (state.sleepingUntilKey && !state.keys.length) return Promise.resolve();
      return new Promise((resolve, reject) => state.settledWaiters.push({ resolve, reject }));
    },
    failure: () => state.failure,
    firstFrameAt: () => state.firstFrameAt,
    // Each present since the page opened (the last 2000): [animation frame time, ms spent].
    presents: () => state.presents.slice(),
    // Keys for the page's own controls, as the keyboard's keys behave:
    // press(key) types one; keyDown(key) holds one, repeating at the
    // keyboard's rate, until keyUp(key). `key` is a game key code or a
    // KeyboardEvent key ('ArrowLeft', 'Enter', ' ', 'e'). keydown(event) and
    // keyup(event) take a keyboard's events from wherever the page listens.
    press: (key) => {
      const code = codeOf(key);
      if (code === null) return;
      unlockAudio();
      queueKey(code);
    },
    keyDown: holdKey,
    keyUp: letGoKey,
    keydown: onKeyDown,
    keyup: onKeyUp,
    sounds: () => state.sounds.slice(),
    setMuted(muted) {
      state.muted = muted;
      if (state.master) state.master.gain.value = muted ? 0 : 1;
    },
    savedGames: pairs,
    isSavedGameFile,
    importSaves(files) {
      if (!state.storage) return Promise.resolve({ imported: false, message: 'Not imported: this browser keeps no saved games.' });
      if (state.ended) return Promise.resolve({ imported: false, message: 'Not imported: the game has ended; reload the page first.' });
      return importFiles(files);
    },
    hasStorage: () => state.storage,
    tonesPlayed: () => state.tonesPlayed,
    unlockAudio,
    // Filled in by the page's other scripts.
    layout() {},
    log() {},
    note() {},
    status() {},
    gameEnded() {},
    toggleFullscreen() {},
  };
})();
