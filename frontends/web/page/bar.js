// SPDX-License-Identifier: MIT
// The bar beside the screen: full screen, mute, the on-screen keys, the
// Keys panel, a screenshot, export and import of saved games, and what the
// browser's storage promises.
'use strict';

(function () {
  const rozed = window.rozed;
  const box = document.getElementById('screen-box');
  const status = document.getElementById('status');
  const largestImportBytes = 1 << 20;
  const exportFormat = 'rozed-evoruzod saved games';

  // Settings outlive the page; a browser that keeps nothing just forgets them.
  const settings = {
    get(name) {
      try {
        return localStorage.getItem(`rozed.${name}`);
      } catch (e) {
        return null;
      }
    },
    set(name, value) {
      try {
        localStorage.setItem(`rozed.${name}`, value);
      } catch (e) {
        // not remembered, still in force
      }
    },
  };

  // A click hands the keys back to the game; a key (Tab, then Space or
  // Enter) leaves the focus where the player put it.
  function done(e) {
    if (!e || e.detail !== 0) rozed.focusGame();
  }

  // Says how an action of the bar went.
  function say(message, refused) {
    status.textContent = message;
    status.classList.toggle('refused', !!refused);
  }

  // ---- full screen, mute, on-screen keys, the Keys panel ----

  rozed.toggleFullscreen = () => {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      return;
    }
    const page = document.documentElement;
    if (!page.requestFullscreen) return;
    page.requestFullscreen({ navigationUI: 'hide' }).then(() => {
      // A phone turns to landscape, where the browser lets a page say so.
      if (matchMedia('(pointer: coarse)').matches && screen.orientation && screen.orientation.lock)
        screen.orientation.lock('landscape').catch(() => {});
    }).catch(() => {});
  };
  document.getElementById('fullscreen').addEventListener('click', (e) => {
    rozed.toggleFullscreen();
    done(e);
  });

  const mute = document.getElementById('mute');
  function setMuted(muted) {
    mute.setAttribute('aria-pressed', String(muted));
    rozed.setMuted(muted);
  }
  setMuted(settings.get('muted') === 'true');
  mute.addEventListener('click', (e) => {
    const muted = mute.getAttribute('aria-pressed') !== 'true';
    setMuted(muted);
    settings.set('muted', String(muted));
    rozed.unlockAudio();
    done(e);
  });

  const touch = document.getElementById('touch');
  const touchButton = document.getElementById('touch-button');
  // Shown for a finger by default; a setting the player chose wins.
  rozed.showTouch = (shown, remember) => {
    touch.hidden = !shown;
    touchButton.setAttribute('aria-pressed', String(shown));
    if (remember) settings.set('touch', shown ? 'on' : 'off');
    rozed.layout();
  };
  const coarse = matchMedia('(pointer: coarse)');
  const touchSetting = () => settings.get('touch');
  rozed.showTouch(touchSetting() ? touchSetting() === 'on' : coarse.matches, false);
  coarse.addEventListener('change', () => {
    if (!touchSetting()) rozed.showTouch(coarse.matches, false);
  });
  touchButton.addEventListener('click', (e) => {
    rozed.showTouch(touch.hidden, true);
    done(e);
  });

  const keysButton = document.getElementById('keys-button');
  const keys = document.getElementById('keys');
  keysButton.addEventListener('click', (e) => {
    keys.hidden = !keys.hidden;
    keysButton.setAttribute('aria-expanded', String(!keys.hidden));
    done(e);
  });

  // ---- a screenshot: the picture at 4:3, as the page shows it ----

  const shotWidth = 1280, shotHeight = 960;
  document.getElementById('screenshot').addEventListener('click', (e) => {
    const shown = rozed.screen();
    done(e);
    if (!shown) return;
    const source = document.createElement('canvas');
    source.width = shown.width;
    source.height = shown.height;
    source.getContext('2d').putImageData(new ImageData(shown.rgba, shown.width, shown.height), 0, 0);
    // Whole pixels across, then smoothly to 4:3, so no row looks thicker than another.
    const sharp = document.createElement('canvas');
    sharp.width = shotWidth;
    sharp.height = shown.height * Math.ceil(shotHeight / shown.height);
    const sharpContext = sharp.getContext('2d');
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(source, 0, 0, sharp.width, sharp.height);
    const shot = document.createElement('canvas');
    shot.width = shotWidth;
    shot.height = shotHeight;
    const shotContext = shot.getContext('2d');
    shotContext.imageSmoothingQuality = 'high';
    shotContext.drawImage(sharp, 0, 0, shotWidth, shotHeight);
    shot.toBlob((blob) => {
      const stamp = new Date().toISOString().slice(0, 19).replace(/[-:]/g, '').replace('T', '-');
      download(blob, `rozed-${stamp}.png`);
      say('Screenshot saved.');
    }, 'image/png');
  });

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // ---- saved games out and in ----

  document.getElementById('export').addEventListener('click', (e) => {
    done(e);
    const files = rozed.savedGames();
    const count = Object.keys(files).length / 2;
    if (!count) {
      say('There are no saved games to export.', true);
      return;
    }
    const text = JSON.stringify({ format: exportFormat, version: 1, files }, null, 1);
    download(new Blob([text], { type: 'application/json' }), 'rozed-saves.json');
    say('Exported ' + count + (count === 1 ? ' saved game.' : ' saved games.'));
  });

  // The shape of the file is checked here; what the saves hold, by the game.
  function filesOf(text) {
    let parsed;
    try {
      parsed = JSON.parse(text);
    } catch (e) {
      return null;
    }
    if (!parsed || parsed.format !== exportFormat || typeof parsed.files !== 'object' || !parsed.files) return null;
    const files = {};
    for (const [name, contents] of Object.entries(parsed.files)) {
      if (typeof contents !== 'string' || !rozed.isSavedGameFile(name)) return null;
      files[name] = contents;
    }
    return files;
  }

  // The games an import would overwrite: those stored whose files it
  // holds and that differ from them.
  function replacedGames(files) {
    const stored = rozed.savedGames();
    const numbers = new Set();
    for (const [name, contents] of Object.entries(files)) {
      const m = /^game(.+)\.(sav|obj)$/.exec(name);
      if (name in stored && stored[name] !== contents) numbers.add(m[1]);
    }
    return [...numbers].sort((a, b) => a.localeCompare(b, 'en', { numeric: true }));
  }

  const confirmBox = document.getElementById('confirm');
  // Resolves true when the player says yes; the game keeps its keys meanwhile.
  function ask(question) {
    document.getElementById('confirm-text').textContent = question;
    confirmBox.hidden = false;
    rozed.layout();
    const yes = document.getElementById('confirm-yes');
    const no = document.getElementById('confirm-no');
    yes.focus();
    return new Promise((resolve) => {
      const answer = (value) => (e) => {
        confirmBox.hidden = true;
        yes.onclick = no.onclick = confirmBox.onkeydown = null;
        rozed.layout();
        rozed.focusGame();
        resolve(value);
        e.stopPropagation();
      };
      yes.onclick = answer(true);
      no.onclick = answer(false);
      confirmBox.onkeydown = (e) => {
        if (e.key === 'Escape') answer(false)(e);
      };
    });
  }
  rozed.asking = () => !confirmBox.hidden;

  const picker = document.getElementById('import-file');
  document.getElementById('import').addEventListener('click', () => picker.click());
  picker.addEventListener('change', async () => {
    const file = picker.files[0];
    picker.value = '';
    rozed.focusGame();
    if (!file) return;
    if (file.size > largestImportBytes) {
      say('Not imported: ' + file.name + ' is too large to be a file of saved games.', true);
      return;
    }
    const files = filesOf(await file.text());
    if (!files) {
      say('Not imported: ' + file.name + ' is not a file of saved games.', true);
      return;
    }
    const replaced = replacedGames(files);
    if (replaced.length) {
      const list = replaced.length === 1 ? `game ${replaced[0]}` : `games ${replaced.join(', ')}`;
      if (!(await ask(`${file.name} would replace your saved ${list}. Replace?`))) {
        say(`Not imported: your saved ${list} kept.`, true);
        return;
      }
    }
    say('Checking ' + file.name + '...');
    const result = await rozed.importSaves(files);
    say(result.message, !result.imported);
  });

  // ---- storage that lasts ----

  // Saved games are not thrown away when the browser needs room, if it agrees.
  rozed.askPersistentStorage = async () => {
    const storage = document.getElementById('storage');
    if (!navigator.storage || !navigator.storage.persist) {
      storage.textContent = 'Saves: kept while the browser keeps this site';
      return;
    }
    let kept = await navigator.storage.persisted();
    if (!kept) kept = await navigator.storage.persist().catch(() => false);
    storage.textContent = kept ? 'Saves: kept for good' : 'Saves: the browser may clear them when short of room';
  };
})();
