// SPDX-License-Identifier: MIT
// The page's half of the web host: what the game's waits await, the canvas
// it is shown on, the speaker, and the browser's storage for saved games.
// The compiled game calls these as Module.rozedHost.*; the bar (bar.js)
// and the tests reach them through window.rozed.
'use strict';

(function () {
  // The figures shared with the desktop (frontends/common/pacing.h,
  // src/machine/key.h), written by the build into figures.js before this script.
  // keyCharacterLimit: codes from here on are scan codes.
  const { keyQueueDepth, keyCharacterLimit, toneVolume, rampSeconds, audioLeadSeconds, scanCodes } = rozedFigures;
  const repeatDelayMs = 500;      // a held on-screen key repeats as a desktop keyboard does
  const repeatIntervalMs = 33;
  const audioStartDelay = 0.01;
  const audioRestSeconds = 2;    // silence after which the speaker is stopped
  const shortestTimerMs = 4;      // browsers clamp shorter timers; shorter waits add up instead
  const storeName = '/saves';
  const soundsKept = 100000;

  const controlKeys = { Enter: 13, Backspace: 8, Escape: 27, Tab: 9 };

  const params = new URLSearchParams(location.search);
  const seed = params.get('seed');

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const source = document.createElement('canvas');  // the screen at its own size
  const sourceContext = source.getContext('2d');
  const upscaled = document.createElement('canvas');  // whole-pixel scaled, then smoothed to the canvas
  const upscaledContext = upscaled.getContext('2d');

  const state = {
    keys: [],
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
    importPending: false,
    importWaiters: [],
    sounds: [],             // every note, tone and rest, as [hz, seconds, silenceAfter]
    storage: false,
    ended: false,
  };

  function borderCss(rgb) {
    return '#' + rgb.toString(16).padStart(6, '0');
  }

  // 4:3, as the screen's 200 rows were shown as 240 on a monitor of the time.
  // Whole pixels first (sharp), then smoothly to the canvas, so no row of the
  // screen looks thicker than its neighbour.
  function draw() {
    const frame = state.frame;
    if (!frame || document.hidden) return;
    const w = canvas.width, h = canvas.height;
    context.fillStyle = borderCss(frame.border);
    context.fillRect(0, 0, w, h);
    let dw = w, dh = Math.floor(w * 3 / 4);
    if (dh > h) { dh = h; dw = Math.floor(h * 4 / 3); }
    const k = Math.max(1, Math.ceil(dh / 200));
    if (upscaled.width !== 640 * k || upscaled.height !== 200 * k) {
      upscaled.width = 640 * k;
      upscaled.height = 200 * k;
    }
    upscaledContext.imageSmoothingEnabled = false;
    upscaledContext.drawImage(source, 0, 0, frame.width, frame.height, 0, 0, upscaled.width, upscaled.height);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'high';
    context.drawImage(upscaled, Math.floor((w - dw) / 2), Math.floor((h - dh) / 2), dw, dh);
    canvas.parentElement.style.backgroundColor = borderCss(frame.border);
  }

  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    draw();
  }
  new ResizeObserver(fitCanvas).observe(canvas);
  // A hidden tab draws nothing; the last screen is drawn when it shows again.
  document.addEventListener('visibilitychange', draw);

  function wake() {
    if (state.wakeUp) state.wakeUp();
  }

  function queueKey(code) {
    if (state.keys.length < keyQueueDepth) state.keys.push(code);
    wake();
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

  // Keys held on the page's own controls (touch, gamepad) repeat as a
  // desktop keyboard does.
  function holdKey(code) {
    if (state.held.has(code)) return;
    unlockAudio();
    queueKey(code);
    const timer = setTimeout(function repeat() {
      queueKey(code, true);
      state.held.set(code, setTimeout(repeat, repeatIntervalMs));
    }, repeatDelayMs);
    state.held.set(code, timer);
  }
  function letGoKey(code) {
    clearTimeout(state.held.get(code));
    state.held.delete(code);
  }

  // Every key given to it is the game's (ui.js listens on the whole page and
  // keeps back what the page needs): none scrolls the page or reaches the
  // browser's shortcuts. Alt+Enter toggles full screen, as on the desktop.
  function onKeyDown(e) {
    e.preventDefault();
    e.stopPropagation();
    unlockAudio();
    if (e.key === 'Enter' && e.altKey) {
      window.rozed.toggleFullscreen();
      return;
    }
    const code = keyCode(e);
    if (code !== null) queueKey(code);
  }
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
  async function sleep(seconds) {
    const now = performance.now();
    state.deadline = Math.max(state.deadline, now) + seconds * 1000;
    const left = state.deadline - now;
    if (left >= shortestTimerMs) await timer(left);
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
    if (!audio || audio.state !== 'running') return sleep(seconds + silenceAfter);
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
    if (state.keys.length || state.importPending) return Promise.resolve();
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
        for (const settled of state.settledWaiters.splice(0)) settled();
      }
    });
  }

  function show(rgba, width, height, border) {
    if (!state.frame || state.frame.width !== width) {
      source.width = width;
      source.height = height;
      state.frame = { image: new ImageData(width, height), width, height, border };
    }
    state.frame.image.data.set(rgba.subarray(0, width * height * 4));
    state.frame.border = border;
    sourceContext.putImageData(state.frame.image, 0, 0);
    if (state.firstFrameAt === null) state.firstFrameAt = performance.now();
    draw();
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

  function pairs() {
    const names = fs().readdir(storeName);
    const out = {};
    for (const name of names) {
      const m = /^game(.+)\.sav$/.exec(name);
      if (!m || !names.includes('game' + m[1] + '.obj')) continue;
      for (const file of [name, 'game' + m[1] + '.obj'])
        out[file] = fs().readFile(storeName + '/' + file, { encoding: 'utf8' });
    }
    return out;
  }

  // Puts the files of an import where the game checks them, then asks the
  // game to check them at its next wait; resolves with {imported, message}.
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

  const host = {
    takeKey: () => (state.keys.length ? state.keys.shift() : -1),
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
    settled() {
      if (state.sleepingUntilKey && !state.keys.length) return Promise.resolve();
      return new Promise((resolve) => state.settledWaiters.push(resolve));
    },
    firstFrameAt: () => state.firstFrameAt,
    sounds: () => state.sounds.slice(),
    setMuted(muted) {
      state.muted = muted;
      if (state.master) state.master.gain.value = muted ? 0 : 1;
    },
    savedGames: pairs,
    importSaves(files) {
      if (!state.storage) return Promise.resolve({ imported: false, message: 'Not imported: this browser keeps no saved games.' });
      if (state.ended) return Promise.resolve({ imported: false, message: 'Not imported: the game has ended; reload the page first.' });
      return importFiles(files);
    },
    hasStorage: () => state.storage,
    tonesPlayed: () => state.tonesPlayed,
    unlockAudio,
    // Keys for the page's own controls, as the keyboard's keys behave:
    // press(code) types one; keyDown(code) holds one, repeating at the
    // keyboard's rate, until keyUp(code). keydown(event) and keyup(event)
    // take a keyboard's events from wherever the page listens.
    press(code) {
      unlockAudio();
      queueKey(code);
    },
    keyDown: holdKey,
    keyUp: letGoKey,
    keydown: onKeyDown,
    keyup() {},
    // Filled in by the page's other scripts.
    layout() {},
    log() {},
    note() {},
    status() {},
    gameEnded() {},
    toggleFullscreen() {},
  };
})();
