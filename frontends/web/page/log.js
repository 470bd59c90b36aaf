// SPDX-License-Identifier: MIT
// The message log beside the screen: one entry for each line the game
// printed in its text window or on its pages, a prompt and its answer in
// one; and the status line, the health and money the panel shows.
'use strict';

(function () {
  const rozed = window.rozed;
  const log = document.getElementById('log');
  const figures = document.getElementById('figures');
  const linesKept = 500;

  let line = null;  // the entry the game is still writing, if any
  function newLine(className) {
    line = document.createElement('div');
    if (className) line.className = className;
    log.appendChild(line);
    while (log.childElementCount > linesKept) log.firstElementChild.remove();
    return line;
  }

  // What the game prints, as it prints it: a line is an entry once it has
  // words (the game prints empty lines to space its text, and a player who
  // waits makes it print many).
  let pending = '';
  rozed.log = (text) => {
    const atBottom = log.scrollTop + log.clientHeight >= log.scrollHeight - 4;
    const parts = text.split('\n');
    parts.forEach((part, i) => {
      const ended = i < parts.length - 1;
      if (line) {
        line.textContent += part;
      } else {
        pending += part;
        if (pending.trim() !== '') {
          newLine().textContent = pending;
          pending = '';
        }
      }
      if (ended) {
        line = null;
        pending = '';
      }
    });
    if (atBottom) log.scrollTop = log.scrollHeight;
  };

  // The page's own words, set apart from the game's.
  rozed.note = (text) => {
    newLine('host').textContent = text;
    line = null;
    log.scrollTop = log.scrollHeight;
  };

  // Only a change of a figure changes the line, so only that is announced.
  rozed.status = (health, money) => {
    const text = `Health ${health} · Money ${money}`;
    if (figures.textContent !== text) figures.textContent = text;
  };
})();
