// SPDX-License-Identifier: MIT
// The bar under the screen (full screen, mute, the keys, export and import
// of saved games) and the message log beside it.
'use strict';

(function () {
  const rozed = window.rozed;
  const canvas = document.getElementById('screen');
  const box = document.getElementById('screen-box');
  const log = document.getElementById('log');
  const status = document.getElementById('status');
  const largestImportBytes = 1 << 20;
  const exportFormat = 'rozed-evoruzod saved games';

  // Says how an action of the bar went; the keys go back to the game.
  function say(message, refused) {
    status.textContent = message;
    status.classList.toggle('refused', !!refused);
    canvas.focus();
  }

  // ---- the log: everything the game printed, in order ----

  let line = null;  // the line the game is still writing, if any
  function newLine(className) {
    line = document.createElement('div');
    if (className) line.className = className;
    log.appendChild(line);
    return line;
  }
  rozed.log = (text) => {
    const atBottom = log.scrollTop + log.clientHeight >= log.scrollHeight - 4;
    const parts = text.split('\n');
    parts.forEach((part, i) => {
      const ended = i < parts.length - 1;
      if (part) {
        if (!line) newLine();
        line.textContent += part;
      } else if (ended && !line && !(log.lastChild && log.lastChild.textContent === '')) {
        // An empty line; a player who waits makes the game print many, and one shows them all.
        newLine();
      }
      if (ended) line = null;
    });
    if (atBottom) log.scrollTop = log.scrollHeight;
  };
  rozed.note = (text) => {
    newLine('host').textContent = text;
    line = null;
  };
  rozed.gameEnded = (failure) => {
    rozed.note(failure ? 'The game cannot go on: ' + failure : 'The game has ended. Reload the page to play again.');
  };

  // ---- full screen, mute, keys ----

  rozed.toggleFullscreen = () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (box.requestFullscreen) box.requestFullscreen().catch(() => {});
    canvas.focus();
  };
  document.getElementById('fullscreen').addEventListener('click', rozed.toggleFullscreen);

  const mute = document.getElementById('mute');
  mute.addEventListener('click', () => {
    const muted = mute.getAttribute('aria-pressed') !== 'true';
    mute.setAttribute('aria-pressed', String(muted));
    mute.textContent = muted ? 'Sound off' : 'Mute';
    rozed.setMuted(muted);
    rozed.unlockAudio();
    canvas.focus();
  });

  const keysButton = document.getElementById('keys-button');
  const keys = document.getElementById('keys');
  keysButton.addEventListener('click', () => {
    keys.hidden = !keys.hidden;
    keysButton.setAttribute('aria-expanded', String(!keys.hidden));
  });

  // ---- saved games out and in ----

  document.getElementById('export').addEventListener('click', () => {
    const files = rozed.savedGames();
    const count = Object.keys(files).length / 2;
    if (!count) {
      say('There are no saved games to export.', true);
      return;
    }
    const text = JSON.stringify({ format: exportFormat, version: 1, files }, null, 1);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    link.download = 'rozed-saves.json';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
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

  const picker = document.getElementById('import-file');
  document.getElementById('import').addEventListener('click', () => picker.click());
  picker.addEventListener('change', async () => {
    const file = picker.files[0];
    picker.value = '';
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
    say('Checking ' + file.name + '...');
    const result = await rozed.importSaves(files);
    say(result.message, !result.imported);
  });

  canvas.focus();
})();
