// SPDX-License-Identifier: MIT
// What the browser tests share: the build under test, the headless driver
// of the same build as the reference, and a way to report each check.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { readPng } from './pngRgb.mjs';

export const out = resolve(process.argv[2] || '../../build-web');
export const headless = join(out, 'native', 'rozed-headless');
export const scratch = mkdtempSync(join(tmpdir(), 'rozed-web-test-'));

let failed = 0;
export const failures = () => failed;
export async function check(name, body) {
  try {
    await body();
    console.log(`ok - ${name}`);
  } catch (e) {
    failed++;
    console.log(`not ok - ${name}\n  ${String(e.stack || e).split('\n').join('\n  ')}`);
  }
}
export function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// A fresh copy of the game's data, for the headless driver to save into.
export function dataCopy(name) {
  const dir = join(scratch, name);
  cpSync(join(out, 'native', 'data'), dir, { recursive: true });
  return dir;
}
export function runHeadless(dir, script, seed = 7) {
  const png = join(scratch, `screen-${Math.random().toString(36).slice(2)}.png`);
  execFileSync(headless, ['--data', dir, '--seed', String(seed), '--type', script, '--screen', png]);
  return readPng(png);
}
export function savedFiles(dir) {
  const files = {};
  for (const name of readdirSync(dir).filter((n) => /^game.+\.(sav|obj)$/.test(n))) {
    files[name] = readFileSync(join(dir, name), 'utf8');
  }
  return files;
}

export function sameScreen(page, expected, what) {
  expect(page.width === expected.width && page.height === expected.height,
    `${what}: the page shows ${page.width}x${page.height}, the driver ${expected.width}x${expected.height}`);
  // Every differing pixel is counted, and where they lie, to tell a moved
  // figure from a stray pixel.
  let count = 0, first = null, x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1;
  for (let i = 0; i < expected.rgba.length; i += 4) {
    if (page.rgba[i] === expected.rgba[i] && page.rgba[i + 1] === expected.rgba[i + 1] &&
        page.rgba[i + 2] === expected.rgba[i + 2] && page.rgba[i + 3] === expected.rgba[i + 3]) continue;
    const x = (i >> 2) % expected.width, y = Math.floor((i >> 2) / expected.width);
    if (!first) first = `(${x}, ${y})`;
    ++count;
    x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
  }
  if (count) throw new Error(`${what}: pixel ${first} differs, and ${count} in all, within (${x0}, ${y0})-(${x1}, ${y1})`);
}

export async function screenOf(page) {
  const s = await page.evaluate(() => {
    const screen = window.rozed.screen();
    return { width: screen.width, height: screen.height, rgba: Array.from(screen.rgba) };
  });
  return { ...s, rgba: Uint8Array.from(s.rgba) };
}

// The files of a set of saves, in one order, to compare sets.
export const filesText = (files) => JSON.stringify(Object.keys(files).sort().map((name) => [name, files[name]]));
export const settled = (page) => page.evaluate(() => window.rozed.settled());
export const savedGames = (page) => page.evaluate(() => window.rozed.savedGames());

// Keys as the driver's script names them, pressed on the real keyboard.
const keyNames = { '{space}': 'Space', '{enter}': 'Enter', '{left}': 'ArrowLeft', '{right}': 'ArrowRight' };
export async function play(page, script) {
  for (const token of script.split(/\s+/).filter(Boolean)) {
    const repeat = /^\{(\w+)\*(\d+)\}$/.exec(token);
    if (repeat) {
      for (let i = 0; i < Number(repeat[2]); i++) await page.keyboard.press(keyNames[`{${repeat[1]}}`]);
    } else if (keyNames[token]) {
      await page.keyboard.press(keyNames[token]);
    } else {
      await page.keyboard.type(token);
    }
  }
  await settled(page);
}
