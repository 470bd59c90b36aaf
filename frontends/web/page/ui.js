// SPDX-License-Identifier: MIT
// The page around the game: the start screen, the layout, where the keys
// go and the notice when they are lost, the warning before unsaved
// progress is left behind, the end of the game, and the offline app.
'use strict';

(function () {
  const rozed = window.rozed;
  const host = window.Module.rozedHost;
  const page = document.getElementById('page');
  const box = document.getElementById('screen-box');
  const canvas = document.getElementById('screen');
  const start = document.getElementById('start');
  const resume = document.getElementById('resume');
  const ended = document.getElementById('ended');
  const typeBox = document.getElementById('type-box');
  const params = new URLSearchParams(location.search);

  const state = {
    playing: false,   // past the start screen and not ended
    stepped: false,   // the game's main loop ran since the last save or load
    unsaved: false,   // and read a key after that
    updateReady: null,
  };

  // ---- the start screen ----

  // Browsers hold sound until the player has pressed something, so the game
  // waits behind "Play" from its first sound on: the title is drawn, and the
  // tune is heard from its first note. An address with a seed, or ?start=now,
  // starts at once, as a test wants; ?start=screen shows "Play" even then.
  let started;
  const startGate = new Promise((resolve) => (started = resolve));
  for (const name of ['sound', 'sleep', 'waitForKey']) {
    const wait = host[name];
    host[name] = async (...args) => {
      await startGate;
      host[name] = wait;
      return wait(...args);
    };
  }
  function play() {
    if (state.playing || !ended.hidden) return;
    start.hidden = true;
    state.playing = true;
    rozed.unlockAudio();
    rozed.focusGame();
    started();
  }
  const startAtOnce = params.get('start') === 'now' || (params.has('seed') && params.get('start') !== 'screen');
  // The page shows "Play" as it loads, before any script has run.
  if (startAtOnce) {
    start.hidden = true;
    state.playing = true;
    started();
  } else {
    document.getElementById('play').focus();
  }
  // A click, not the press before it: only then does the browser count the
  // tap as the player's and let the sound start.
  start.addEventListener('click', play);

  // ---- after "Quit" ----

  const gameEnded = rozed.gameEnded;
  rozed.gameEnded = (failure) => {
    state.playing = false;
    state.unsaved = false;
    if (failure) {
      gameEnded(failure);
      return;
    }
    resume.hidden = true;
    ended.hidden = false;
    document.getElementById('play-again').focus();
    offerUpdate();
  };
  const playAgain = () => location.reload();
  document.getElementById('play-again').addEventListener('click', playAgain);
  rozed.padStart = () => (ended.hidden ? play() : playAgain());

  // ---- the layout: the picture at 4:3, as large as the window lets it be ----

  const gap = 8;
  // What the controls beside or below the picture need, at the least.
  const sideWidth = { touch: 250, plain: 300 };
  const belowHeight = { touch: 300, plain: 150 };
  rozed.layout = () => {
    const style = getComputedStyle(page);
    const width = page.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const height = page.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    const touch = !document.getElementById('touch').hidden;
    const landscape = width * 0.75 > height * 0.9 || width - height * 4 / 3 >= sideWidth.plain;
    let w;
    if (landscape) w = Math.min(width - gap - (touch ? sideWidth.touch : sideWidth.plain), height * 4 / 3);
    else w = Math.min(width, (height - gap - (touch ? belowHeight.touch : belowHeight.plain)) * 4 / 3);
    w = Math.max(160, Math.floor(w / 4) * 4);
    page.classList.toggle('landscape', landscape);
    page.classList.toggle('portrait', !landscape);
    box.style.width = `${w}px`;
    box.style.height = `${(w * 3) / 4}px`;
  };
  // The layout viewport, not the visual one: a phone's keyboard opening over
  // the keys does not shrink the picture.
  window.addEventListener('resize', rozed.layout);
  rozed.layout();

  // ---- where the keys go ----

  rozed.playing = () => state.playing;
  rozed.focusGame = () => {
    resume.hidden = true;
    if (document.activeElement === typeBox) typeBox.blur();
    canvas.focus({ preventScroll: true });
  };
  // Hides the notice; true when it was showing (the click only brought the keys back).
  rozed.resumeInput = () => {
    if (resume.hidden) return false;
    rozed.focusGame();
    return true;
  };

  // Every key of the page is the game's, but for what the page keeps:
  // Tab moves along the bar, Escape comes back to the game, Space and Enter
  // press the button that has the focus, the text box types for itself.
  const ownKeys = (target) => target instanceof HTMLButtonElement || target instanceof HTMLInputElement;
  function takesKey(e) {
    if (!state.playing || rozed.asking()) return false;
    if (e.target === typeBox) return false;
    if (e.key === 'Tab') return false;
    if (e.key === 'Escape') {
      rozed.focusGame();
      return false;
    }
    if ((e.key === ' ' || e.key === 'Enter') && ownKeys(e.target) && !e.altKey) return false;
    resume.hidden = true;
    return true;
  }
  document.addEventListener('keydown', (e) => {
    if (takesKey(e)) {
      rozed.keydown(e);
    } else if (!state.playing && !start.hidden && (e.key === ' ' || e.key === 'Enter') && e.target === document.body) {
      e.preventDefault();
      play();
    }
  });
  document.addEventListener('keyup', (e) => rozed.keyup(e));

  // Keys reach the page only while its window has the focus: when it goes,
  // the picture says so, and a click or a tap brings it back.
  window.addEventListener('blur', () => {
    setTimeout(() => {
      if (state.playing && !document.hasFocus()) resume.hidden = false;
    }, 0);
  });
  window.addEventListener('focus', () => {
    resume.hidden = true;
  });
  resume.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    rozed.focusGame();
  });

  // ---- no scroll, zoom, swipe or long press while playing ----

  for (const type of ['touchmove', 'gesturestart']) {
    document.addEventListener(type, (e) => {
      // The log, the Keys panel and the column beside the picture scroll inside themselves.
      if (type !== 'touchmove' || !e.target.closest || !e.target.closest('.side')) e.preventDefault();
    }, { passive: false });
  }
  document.addEventListener('dblclick', (e) => e.preventDefault());
  const finePointer = matchMedia('(pointer: fine)');
  document.addEventListener('contextmenu', (e) => {
    if (!(finePointer.matches && e.target.closest('.log'))) e.preventDefault();
  });

  // ---- leaving with progress unsaved ----

  // A game has moved when it read a key after a step of the game's own (its
  // panel printing the figures, as the main loop does for every key that is
  // no command) since it was saved or loaded: the answers to the save's
  // questions are not steps. A load reads the object file last, once the
  // game file was found sound.
  const takeKey = host.takeKey;
  host.takeKey = () => {
    const key = takeKey();
    if (key >= 0 && state.stepped) state.unsaved = true;
    return key;
  };
  const status = rozed.status;
  rozed.status = (health, money) => {
    state.stepped = true;
    status(health, money);
  };
  let importing = false;
  const importSaves = rozed.importSaves;
  rozed.importSaves = async (files) => {
    importing = true;
    try {
      return await importSaves(files);
    } finally {
      importing = false;
    }
  };
  const syncSaves = host.syncSaves;
  host.syncSaves = async () => {
    const stored = await syncSaves();
    if (stored && !importing) savedOrLoaded();
    return stored;
  };
  const openSaves = host.openSaves;
  host.openSaves = async (dir) => {
    const opened = await openSaves(dir);
    const fs = window.Module.FS;
    const open = fs.open;
    fs.open = (path, flags, ...rest) => {
      const stream = open.call(fs, path, flags, ...rest);
      if ((flags === 0 || flags === 'r') && /^\/saves\/game.+\.obj$/.test(String(path))) savedOrLoaded();
      return stream;
    };
    rozed.askPersistentStorage();
    return opened;
  };
  function savedOrLoaded() {
    state.unsaved = false;
    state.stepped = false;
    offerUpdate();
  }
  rozed.unsaved = () => state.unsaved;
  window.addEventListener('beforeunload', (e) => {
    if (!state.unsaved) return;
    e.preventDefault();
    e.returnValue = '';
  });

  // ---- the app: offline, and a new version when there is one ----

  const update = document.getElementById('update');
  // Never in the middle of a game: only with nothing unsaved, or when it has ended.
  function offerUpdate() {
    update.hidden = !state.updateReady || state.unsaved;
  }
  setInterval(offerUpdate, 5000);
  update.addEventListener('click', () => {
    if (state.updateReady) state.updateReady.postMessage('take over');
  });
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol) && document.querySelector('meta[name="rozed-app"]')) {
    navigator.serviceWorker.register('sw.js').then((registration) => {
      const waiting = () => {
        // The first worker of a page takes over at once; a later one waits for the player.
        if (registration.waiting && navigator.serviceWorker.controller) {
          state.updateReady = registration.waiting;
          offerUpdate();
        }
      };
      waiting();
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        if (worker) worker.addEventListener('statechange', waiting);
      });
    }).catch(() => {});
    let reloading = false;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (state.updateReady && !reloading) {
        reloading = true;
        location.reload();
      }
    });
  }
})();
