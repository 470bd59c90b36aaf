// SPDX-License-Identifier: MIT
// The game's keys for a player without a keyboard: the on-screen keys, the
// system keyboard through a text box, a tap on the picture, and a gamepad.
// One table says which keys there are; the on-screen keys, the gamepad and
// the Keys panel are all made from it.
'use strict';

(function () {
  const rozed = window.rozed;
  // Keys without a character, as host.js codes them (figures.js, before these scripts).
  const scan = (name) => rozedFigures.keyCharacterLimit + rozedFigures.scanCodes[name];
  const char = (c) => c.charCodeAt(0);
  const space = 32, enter = 13, backspace = 8;

  // value: the key the game reads; key and word: what the on-screen key
  // shows; group: where it stands; pad: the gamepad's way to it; help: the
  // Keys panel's words.
  const keyTable = [
    { value: scan('ArrowLeft'), key: '\u25c0', word: 'Left', name: 'Left arrow', group: 'walk', pad: 'd-pad or left stick left',
      help: 'walk left; off the edge of the screen leads on' },
    { value: scan('ArrowRight'), key: '\u25b6', word: 'Right', name: 'Right arrow', group: 'walk', pad: 'd-pad or left stick right',
      help: 'walk right' },
    { value: space, key: 'Space', word: '', name: 'Space', group: 'main', pad: 'A',
      help: 'go on where the game asks for the space bar (a tap on the picture is Space too)' },
    { value: enter, key: 'Enter', word: '', name: 'Enter', group: 'main', pad: 'B', help: 'end a name, a number or an answer' },
    // The command keys, in play and in a fight: the table the desktop's
    // controller offers too (src/game/commandKeys.h, in figures.js).
    ...rozedFigures.commandKeys.map((c) => ({
      value: char(c.key), key: c.key.toUpperCase(), word: c.word, group: c.group, help: c.help,
    })),
  ];
  const groupNames = { walk: 'Walk', main: 'Go on', command: 'Commands', fight: 'In a fight' };
  // Keys of the page itself, not the game's: the Keys panel lists them too.
  const pageKeys = [
    ['Alt+Enter', 'full screen'],
    ['Tab / Shift+Tab', 'move to the buttons beside the game; Space or Enter presses the one with the focus'],
    ['Escape', 'back to the game from the buttons'],
    ['Keyboard key (on-screen)', 'opens the system keyboard: letters, digits, Backspace and Enter reach the game as typed'],
    ['Gamepad Start', 'opens the command keys; the shoulder buttons move through them, A presses one'],
  ];

  const panel = document.getElementById('touch');
  const canvas = document.getElementById('screen');
  const typeBox = document.getElementById('type-box');
  const buttons = [];  // every on-screen key: {row, element}

  // A key held down: the walking keys repeat while held, as on a keyboard;
  // the others are pressed once. Returns what lets it go.
  function holdKey(row) {
    if (row.group !== 'walk') {
      rozed.press(row.value);
      return () => {};
    }
    rozed.keyDown(row.value);
    return () => rozed.keyUp(row.value);
  }

  function keyButton(row) {
    const b = document.createElement('button');
    b.type = 'button';
    b.className = `key key-${row.group}`;
    // What it shows is its name: "E Enter", "Left" (the arrow is a picture).
    b.innerHTML = '<span class="cap"></span> <span class="word"></span>';
    b.firstChild.textContent = row.key;
    b.lastChild.textContent = row.word || '';
    if (!/\w/.test(row.key)) b.firstChild.setAttribute('aria-hidden', 'true');
    b.dataset.word = row.word || row.name;
    // Each finger is its own: several keys can be held at once.
    const held = new Map();
    const release = (e) => {
      const stop = held.get(e.pointerId);
      if (!stop) return;
      stop();
      held.delete(e.pointerId);
      if (!held.size) b.classList.remove('pressed');
    };
    b.addEventListener('pointerdown', (e) => {
      if (e.button !== 0) return;
      e.preventDefault();  // no focus change, no double-tap zoom, no text selection
      if (!rozed.playing()) return;
      rozed.resumeInput();
      b.setPointerCapture(e.pointerId);
      b.classList.add('pressed');
      held.set(e.pointerId, holdKey(row));
    });
    b.addEventListener('pointerup', release);
    b.addEventListener('pointercancel', release);
    b.addEventListener('lostpointercapture', release);
    // From the keyboard (Space or Enter on the focused key) it is a click without a pointer.
    b.addEventListener('click', (e) => {
      if (e.detail === 0 && rozed.playing()) rozed.press(row.value);
    });
    b.addEventListener('contextmenu', (e) => e.preventDefault());
    buttons.push({ row, element: b });
    return b;
  }

  // ---- the on-screen keys ----

  function addGroup(parent, group, className) {
    const box = document.createElement('div');
    box.className = `keys-group ${className || ''}`;
    box.setAttribute('role', 'group');
    box.setAttribute('aria-label', groupNames[group]);
    for (const row of keyTable.filter((r) => r.group === group)) box.appendChild(keyButton(row));
    parent.appendChild(box);
    return box;
  }
  const walkRow = document.createElement('div');
  walkRow.className = 'keys-row walk-row';
  addGroup(walkRow, 'walk', 'walk');
  addGroup(walkRow, 'main', 'main');
  panel.appendChild(walkRow);
  const commandRow = document.createElement('div');
  commandRow.className = 'keys-row command-row';
  addGroup(commandRow, 'command', 'commands');
  const fight = addGroup(commandRow, 'fight', 'fight');
  panel.appendChild(commandRow);

  // The system keyboard opens for a focused text box; what is typed into it
  // goes to the game key by key and the box stays as it was.
  const keyboardKey = document.createElement('button');
  keyboardKey.type = 'button';
  keyboardKey.className = 'key key-keyboard';
  keyboardKey.id = 'keyboard-key';
  keyboardKey.innerHTML = '<span class="cap" aria-hidden="true">\u2328</span> <span class="word">Keyboard</span>';
  keyboardKey.title = 'Type names, numbers and answers';
  keyboardKey.setAttribute('aria-pressed', 'false');
  keyboardKey.addEventListener('pointerdown', (e) => e.preventDefault());
  keyboardKey.addEventListener('click', () => {
    if (document.activeElement === typeBox) rozed.focusGame();
    else openKeyboard();
  });
  fight.appendChild(keyboardKey);

  const resting = '.';  // what the box holds between keys, so Backspace has something to delete
  function openKeyboard() {
    typeBox.value = resting;
    typeBox.focus({ preventScroll: true });
    typeBox.setSelectionRange(resting.length, resting.length);
    keyboardKey.setAttribute('aria-pressed', 'true');
  }
  typeBox.addEventListener('blur', () => keyboardKey.setAttribute('aria-pressed', 'false'));
  // A keyboard that names its keys (a hardware one, most system ones for Enter and Backspace).
  typeBox.addEventListener('keydown', (e) => {
    if (e.isComposing || e.ctrlKey || e.metaKey || e.altKey) return;
    let code = null;
    if (e.key === 'Enter') code = enter;
    else if (e.key === 'Backspace') code = backspace;
    else if (e.key.length === 1 && e.key.charCodeAt(0) >= 32 && e.key.charCodeAt(0) < 127) code = e.key.charCodeAt(0);
    else if (e.key === 'Escape') {
      e.preventDefault();
      rozed.focusGame();
      return;
    }
    if (code === null) return;
    e.preventDefault();
    rozed.press(code);
  });
  // One that only says what it changed (many phones' keyboards).
  typeBox.addEventListener('beforeinput', (e) => {
    if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
      e.preventDefault();
      rozed.press(enter);
    }
  });
  typeBox.addEventListener('input', () => {
    const value = typeBox.value;
    if (value.startsWith(resting)) {
      for (const c of value.slice(resting.length)) {
        const code = c.charCodeAt(0);
        if (c === '\n') rozed.press(enter);
        else if (code >= 32 && code < 127) rozed.press(code);
      }
    } else if (value.length < resting.length) {
      rozed.press(backspace);
    }
    typeBox.value = resting;
    typeBox.setSelectionRange(resting.length, resting.length);
  });

  // A tap on the picture is Space, the key every prompt asks for.
  // The click that brings the keyboard back only does that.
  canvas.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 || !rozed.playing()) return;
    if (e.pointerType !== 'mouse') e.preventDefault();
    if (rozed.resumeInput()) return;
    rozed.press(space);
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // ---- the Keys panel ----

  function keysPanel() {
    const keys = document.getElementById('keys');
    const table = document.createElement('table');
    const head = table.createTHead().insertRow();
    for (const text of ['Key', 'Does', 'Gamepad']) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = text;
      head.appendChild(th);
    }
    const body = table.createTBody();
    const add = (name, help, pad) => {
      const tr = body.insertRow();
      const th = document.createElement('th');
      th.scope = 'row';
      th.textContent = name;
      tr.appendChild(th);
      tr.insertCell().textContent = help;
      tr.insertCell().textContent = pad || '';
    };
    for (const row of keyTable) {
      const name = row.name || (row.group === 'fight' ? `${row.key} (in a fight)` : row.key);
      add(name, row.word ? `${row.word}: ${row.help}` : row.help,
        row.pad || (row.group === 'walk' || row.group === 'main' ? '' : 'Start, shoulders, A'));
    }
    for (const [name, help] of pageKeys) add(name, help);
    keys.appendChild(table);
  }
  keysPanel();

  // ---- the gamepad ----

  // The standard mapping: A 0, B 1, shoulders 4 and 5, Start 9, d-pad left 14 and right 15.
  const pad = { a: 0, b: 1, leftShoulder: 4, rightShoulder: 5, start: 9, left: 14, right: 15 };
  const stickDeadZone = 0.5;
  const padKeys = {
    left: keyTable.find((r) => r.group === 'walk' && r.value === scan('ArrowLeft')),
    right: keyTable.find((r) => r.group === 'walk' && r.value === scan('ArrowRight')),
    a: keyTable.find((r) => r.pad === 'A'),
    b: keyTable.find((r) => r.pad === 'B'),
  };
  const commands = buttons.filter((b) => b.row.group === 'command' || b.row.group === 'fight');
  const padState = { held: {}, stops: {}, chooser: false, highlight: 0, polling: false };

  function showHighlight() {
    commands.forEach((b, i) => b.element.classList.toggle('highlight', padState.chooser && i === padState.highlight));
  }
  function toggleChooser() {
    padState.chooser = !padState.chooser;
    if (padState.chooser) rozed.showTouch(true, false);
    showHighlight();
  }

  function pollPads() {
    const pads = Array.from(navigator.getGamepads ? navigator.getGamepads() : []).filter(Boolean);
    if (!pads.length) {
      for (const name of ['left', 'right']) if (padState.held[name]) padState.stops[name]();
      padState.held = {};
      padState.polling = false;
      return;
    }
    const now = {};
    for (const p of pads) {
      const down = (i) => !!(p.buttons[i] && (p.buttons[i].pressed || p.buttons[i].value > 0.5));
      const x = p.axes.length ? p.axes[0] : 0;
      now.left = now.left || down(pad.left) || x < -stickDeadZone;
      now.right = now.right || down(pad.right) || x > stickDeadZone;
      for (const name of ['a', 'b', 'leftShoulder', 'rightShoulder', 'start']) now[name] = now[name] || down(pad[name]);
    }
    const pressed = (name) => now[name] && !padState.held[name];
    if (rozed.playing()) {
      for (const name of ['left', 'right']) {
        if (pressed(name)) padState.stops[name] = holdKey(padKeys[name]);
        if (!now[name] && padState.held[name]) padState.stops[name]();
      }
      if (pressed('start')) toggleChooser();
      if (pressed('leftShoulder') || pressed('rightShoulder')) {
        if (!padState.chooser) toggleChooser();
        else padState.highlight = (padState.highlight + (pressed('rightShoulder') ? 1 : commands.length - 1)) % commands.length;
        showHighlight();
      }
      if (pressed('a')) {
        const row = padState.chooser ? commands[padState.highlight].row : padKeys.a;
        rozed.press(row.value);
        if (padState.chooser) {
          const el = commands[padState.highlight].element;
          el.classList.add('pressed');
          setTimeout(() => el.classList.remove('pressed'), 150);
        }
      }
      if (pressed('b')) rozed.press(padKeys.b.value);
    } else if (pressed('a') || pressed('start')) {
      rozed.padStart();  // the Play or Play again of the page
    }
    padState.held = now;
    requestAnimationFrame(pollPads);
  }
  function startPolling() {
    if (padState.polling) return;
    padState.polling = true;
    requestAnimationFrame(pollPads);
  }
  window.addEventListener('gamepadconnected', (e) => {
    rozed.note(`Gamepad connected: ${e.gamepad.id}. D-pad walks, A is Space, B is Enter, Start opens the commands.`);
    startPolling();
  });
  window.addEventListener('gamepaddisconnected', (e) => {
    rozed.note(`Gamepad disconnected: ${e.gamepad.id}.`);
  });
  rozed.pollGamepads = startPolling;
  rozed.keyTable = keyTable;
})();
