// SPDX-License-Identifier: MIT
// The page in a real browser: Debian's chromium driven by playwright-core.
// node webTest.mjs BUILD_WEB_DIR (scripts/web.sh test runs it). The headless
// driver of the same build is the reference: the same keys and seed must
// give the same screen, pixel for pixel, and the same saved files.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { get } from 'node:http';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { serve } from '../../frontends/web/serve.mjs';
import { browserExecutable, launchArgs } from './browser.mjs';
import {
  check, dataCopy, expect, failures, filesText, headless, out, play, runHeadless, sameScreen, savedFiles, savedGames,
  scratch, screenOf, settled,
} from './harness.mjs';
import { playerTests } from './playerTest.mjs';

const seed = 7;

// Numbers as the driver's sound log writes them: hertz to the hundredth,
// seconds to six significant digits, no trailing zeros.
const trimZeros = (text) => (text.includes('.') ? text.replace(/0+$/, '').replace(/\.$/, '') : text);
const hertz = (hz) => trimZeros(hz.toFixed(2));
const sixDigits = (seconds) => trimZeros(seconds.toPrecision(6));

// A plain HTTP request, as the server answers it (no decoding).
function request(url, headers) {
  return new Promise((done, fail) => {
    get(url, { headers }, (res) => {
      const parts = [];
      res.on('data', (part) => parts.push(part));
      res.on('end', () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', fail);
  });
}

async function open(context, url) {
  const page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  await page.goto(url);
  await settled(page);
  return page;
}
// Imports a file through the bar; when the page asks before replacing
// stored games, answers with `replace`. Returns the bar's word and the question.
async function importFile(page, path, replace = true) {
  await page.evaluate(() => { document.getElementById('status').textContent = ''; });
  await page.setInputFiles('#import-file', path);
  const said = () => /^(Imported|Not imported)/.test(document.getElementById('status').textContent);
  await page.waitForFunction(() =>
    /^(Imported|Not imported)/.test(document.getElementById('status').textContent) || !document.getElementById('confirm').hidden);
  let asked = null;
  if (await page.isVisible('#confirm')) {
    asked = await page.textContent('#confirm-text');
    await page.click(replace ? '#confirm-yes' : '#confirm-no');
    await page.waitForFunction(said);
  }
  return { status: await page.textContent('#status'), asked };
}

const server = await serve(out, Number(process.env.ROZED_WEB_PORT || 0));
const base = `http://localhost:${server.address().port}/`;
const profile = join(scratch, 'profile');
const launch = () =>
  chromium.launchPersistentContext(profile, { executablePath: browserExecutable(), args: launchArgs(), headless: true,
    acceptDownloads: true, viewport: { width: 1280, height: 720 } });

const newGame = '{space} 3 Hero {enter} {left*5} {right*3}';
const save = '2 7 {enter} no {enter}';
const load = '{space} 4 7 {enter}';
const reference = dataCopy('reference');
runHeadless(reference, `${newGame} ${save}`);
const referenceSaves = savedFiles(reference);
const loaded = runHeadless(reference, load);
let exported = null;

// The page's weight as a first visit downloads it (gzip), and the one file's.
// Each ceiling holds what it weighs now (the page about 157 KiB, the single
// file 151, since the saves say why they fail, take over a stale lock and the
// menus name their choices) with room to grow a little; the aim is 120 KiB
// for both (see HACKING.md for what weighs what).
const pageCeilingKib = 160, singleFileCeilingKib = 154;
await check('the page and the single file stay within their weight', async () => {
  const gz = (name) => gzipSync(readFileSync(join(out, name)), { level: 9 }).length / 1024;
  const page = ['index.html', 'rozed.js', 'rozed.wasm', 'rozed.data'].reduce((sum, name) => sum + gz(name), 0);
  const single = gz('rozed.html');
  console.log(`  gzip: the page ${page.toFixed(1)} KiB, the single file ${single.toFixed(1)} KiB`);
  expect(page <= pageCeilingKib, `the page weighs ${page.toFixed(1)} KiB gzip, over ${pageCeilingKib}`);
  expect(single <= singleFileCeilingKib, `the single file weighs ${single.toFixed(1)} KiB gzip, over ${singleFileCeilingKib}`);
});

// What the server answered, for the checks of caching.
const answered = [];
server.on('request', (req, res) => res.on('finish', () => answered.push([req.url, res.statusCode])));

await check('the server compresses, types, measures and tags each file, and a known tag costs nothing', async () => {
  const cases = [
    ['', 'text/html; charset=utf-8', 'index.html'],
    ['rozed.js', 'text/javascript; charset=utf-8', 'rozed.js'],
    ['rozed.wasm', 'application/wasm', 'rozed.wasm'],
    ['rozed.data', 'application/octet-stream', 'rozed.data'],
    ['rozed.html', 'text/html; charset=utf-8', 'rozed.html'],
  ];
  for (const [path, type, file] of cases) {
    const original = readFileSync(join(out, file));
    for (const encoding of ['gzip', 'br', 'identity']) {
      const res = await request(`${base}${path}`, { 'Accept-Encoding': encoding });
      const what = `${file} as ${encoding}`;
      expect(res.status === 200, `${what}: status ${res.status}`);
      expect(res.headers['content-type'] === type, `${what}: type ${res.headers['content-type']}`);
      expect(Number(res.headers['content-length']) === res.body.length, `${what}: the length is wrong`);
      expect((res.headers['content-encoding'] || 'identity') === encoding, `${what}: sent as ${res.headers['content-encoding']}`);
      const decoded = encoding === 'gzip' ? gunzipSync(res.body) : encoding === 'br' ? brotliDecompressSync(res.body) : res.body;
      expect(decoded.equals(original), `${what}: the body is not the file`);
      expect(encoding === 'identity' || res.body.length < original.length * 0.9, `${what}: hardly compressed`);
      expect(/no-cache/.test(res.headers['cache-control']) && res.headers.etag, `${what}: no revalidation headers`);
      const again = await request(`${base}${path}`, { 'Accept-Encoding': encoding, 'If-None-Match': res.headers.etag });
      expect(again.status === 304 && again.body.length === 0, `${what}: a known tag gave ${again.status}`);
    }
  }
  // A tag names one version of a file: a new build is downloaded.
  const dir = mkdtempSync(join(scratch, 'served-'));
  writeFileSync(join(dir, 'index.html'), 'one');
  const other = await serve(dir, Number(process.env.ROZED_WEB_PORT || 0) + (process.env.ROZED_WEB_PORT ? 1 : 0));
  const at = `http://localhost:${other.address().port}/`;
  const first = await request(at, {});
  writeFileSync(join(dir, 'index.html'), 'two, a little longer');
  const second = await request(at, { 'If-None-Match': first.headers.etag });
  other.close();
  expect(second.status === 200 && second.body.toString() === 'two, a little longer', 'a changed file was not sent again');
  const missing = await request(`${base}nothing.js`, {});
  const outside = await request(`${base}..%2f..%2fetc/passwd`, {});
  expect(missing.status === 404 && outside.status !== 200, `a missing file gave ${missing.status}, one outside ${outside.status}`);
});

let context = await launch();
let page = await open(context, `${base}?seed=${seed}`);

await check('the title sounds the notes the headless driver logs', async () => {
  const log = join(scratch, 'sound.txt');
  execFileSync(headless, ['--data', dataCopy('sound'), '--seed', String(seed), '--type', '', '--sound', log]);
  const expected = readFileSync(log, 'utf8').split('\n').filter(Boolean);
  const notes = (await page.evaluate(() => window.rozed.sounds())).map(([hz, seconds]) =>
    hz > 0 ? `tone ${hertz(hz)} ${sixDigits(seconds)}` : `rest ${sixDigits(seconds)}`);
  expect(expected.length > 5, 'the driver logged too few notes');
  expect(JSON.stringify(notes) === JSON.stringify(expected), `the notes differ:\n${notes.join('\n')}`);
});

await check('a new game and a walk show what the headless driver shows', async () => {
  await play(page, newGame);
  sameScreen(await screenOf(page), runHeadless(dataCopy('walk'), newGame), 'after the walk');
  expect(await page.evaluate(() => document.scrollingElement.scrollTop === 0 && window.scrollY === 0),
    'the arrows or the space bar scrolled the page');
});

await check('after the first key the speaker is WebAudio, and a tone lasts its length', async () => {
  const { seconds, tones } = await page.evaluate(async () => {
    const before = window.rozed.tonesPlayed();
    const start = performance.now();
    await window.Module.rozedHost.sound(440, 0.25, 0.05);
    return { seconds: (performance.now() - start) / 1000, tones: window.rozed.tonesPlayed() - before };
  });
  expect(tones === 1, 'the tone did not go through WebAudio');
  expect(seconds > 0.2 && seconds < 0.5, `a tone of 0.3 s took ${seconds} s`);
});

// From here the page's own checks go on beside the player's that measure no
// time (each in a context of its own); the timed ones play alone at the end.
// The player's have a server of their own, so that what this one answers is
// this page's alone (the caching check counts it).
const playerServer = await serve(out, process.env.ROZED_WEB_PORT ? Number(process.env.ROZED_WEB_PORT) + 2 : 0);
const players = await playerTests(`http://localhost:${playerServer.address().port}/`);
const playersUntimed = players.untimed();

await check('the message log holds the lines the game printed, in order, and not the panel\'s redraws', async () => {
  const log = await page.$$eval('#log div:not(.host)', (lines) => lines.map((l) => l.textContent));
  const transcript = join(scratch, 'transcript.txt');
  execFileSync(headless, ['--data', dataCopy('log'), '--seed', String(seed), '--type', newGame, '--transcript', transcript]);
  // The status panel prints the name in its 8-character field and the two
  // figures, each a line of the transcript; the game spaces its text with
  // empty lines. None of those is an entry.
  const panel = (line) => line === 'Hero    ' || /^[ -]\d+ $/.test(line);
  const lines = readFileSync(transcript, 'utf8').split('\n');
  const expected = lines.filter((l) => l.trim() !== '' && !panel(l));
  expect(lines.some(panel), 'the walk printed no figures: the case shows nothing');
  expect(JSON.stringify(log) === JSON.stringify(expected), `the log differs:\n${log.join('\n')}`);
  expect(log.includes('8 Characters or less.') && log.includes('What is your name>Hero'), 'the name prompt and its answer are not one entry');
  const figures = await page.textContent('#figures');
  expect(figures === 'Health 99 · Money 12', `the status line reads "${figures}"`);
});

await check('a save is stored as the driver stores it, and outlasts the browser', async () => {
  await play(page, save);
  expect((await page.textContent('#log')).includes('saved...'), 'no "saved..."');
  expect(filesText(await savedGames(page)) === filesText(referenceSaves), 'the saved files differ');
  await context.close();
  context = await launch();
  answered.length = 0;
  page = await open(context, `${base}?seed=${seed}`);
  // The browser kept the page's files: the second visit downloads none of
  // them (the service worker answers from its cache, or the server's 304
  // says they have not changed).
  for (const file of ['/rozed.js', '/rozed.wasm', '/rozed.data']) {
    const statuses = answered.filter(([url]) => url === file).map(([, status]) => status);
    expect(statuses.every((status) => status === 304), `${file} was answered ${statuses.join(', ')} on the second visit`);
  }
  await play(page, load);
  sameScreen(await screenOf(page), loaded, 'after loading game 7');
});

await check('export, clear the storage, import: the saves are back', async () => {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
  exported = join(scratch, 'saves.json');
  await download.saveAs(exported);
  expect(filesText(JSON.parse(readFileSync(exported, 'utf8')).files) === filesText(referenceSaves),
    'the export does not hold the saves');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Storage.clearDataForOrigin', { origin: new URL(base).origin, storageTypes: 'indexeddb' });
  page = await open(context, `${base}?seed=${seed}`);
  expect(Object.keys(await savedGames(page)).length === 0, 'the storage was not cleared');
  const { status, asked } = await importFile(page, exported);
  expect(status.startsWith('Imported 1 saved game: 7'), status);
  expect(asked === null, `an import into empty storage asked: ${asked}`);
  page = await open(context, `${base}?seed=${seed}`);
  expect(filesText(await savedGames(page)) === filesText(referenceSaves), 'the import did not last');
  await play(page, load);
  sameScreen(await screenOf(page), loaded, 'after loading the imported game 7');
});

await check('a save the browser cannot store says "save failed..." and leaves the stored saves', async () => {
  await page.evaluate(() => {
    const idbfs = window.Module.FS.filesystems.IDBFS;
    idbfs.workingReconcile = idbfs.reconcile;
    idbfs.reconcile = (src, dst, callback) =>
      dst.type === 'remote' ? callback(new Error('the disk is full')) : idbfs.workingReconcile(src, dst, callback);
  });
  await play(page, '2 6 {enter}');
  await page.evaluate(() => {
    const idbfs = window.Module.FS.filesystems.IDBFS;
    idbfs.reconcile = idbfs.workingReconcile;
  });
  const log = await page.textContent('#log');
  expect(log.includes('save failed...') && !log.endsWith('saved...'), 'the failed save was not reported');
  expect(filesText(await savedGames(page)) === filesText(referenceSaves), 'game 6 is there though it was not stored');
});

await check('a damaged file is refused and the saves are kept', async () => {
  const good = JSON.parse(readFileSync(exported, 'utf8'));
  const withFiles = (files) => JSON.stringify({ ...good, files });
  const cases = [
    ['not a file of saves', 'this is not JSON', /is not a file of saved games/],
    ['a place no game has, beside a sound pair',
      withFiles({ 'game8.sav': good.files['game7.sav'], 'game8.obj': good.files['game7.obj'],
        'game7.sav': good.files['game7.sav'].replace(/^\s*\d+/, ' 999'), 'game7.obj': good.files['game7.obj'] }),
      /game7\.sav: 999 is no place of the world/],
    ['a pair without its half', withFiles({ 'game9.sav': good.files['game7.sav'] }), /game 9 lacks its \.obj file/],
    ['a name outside the saves', withFiles({ 'game../x.sav': 'x', 'game../x.obj': 'x' }), /is not a file of saved games/],
    ['a truncated object file',
      withFiles({ 'game7.sav': good.files['game7.sav'], 'game7.obj': good.files['game7.obj'].slice(0, 20) }), /game7\.obj/],
  ];
  for (const [what, text, message] of cases) {
    const path = join(scratch, 'bad.json');
    writeFileSync(path, text);
    const { status } = await importFile(page, path);
    expect(message.test(status) && status.startsWith('Not imported'), `${what}: ${status}`);
    expect(filesText(await savedGames(page)) === filesText(referenceSaves), `${what}: the saves changed`);
  }
  page = await open(context, `${base}?seed=${seed}`);
  expect(filesText(await savedGames(page)) === filesText(referenceSaves), 'the stored saves changed');
});

await check('an import that would replace a stored game says which, and a "no" keeps it', async () => {
  const good = JSON.parse(readFileSync(exported, 'utf8'));
  const other = join(scratch, 'other.json');
  // Game 7 as another game left it: a sound pair that differs from the stored one.
  const files = { 'game7.sav': good.files['game7.sav'].replace(/^(\d+),\d+/, '$1,50'), 'game7.obj': good.files['game7.obj'],
    'game9.sav': good.files['game7.sav'], 'game9.obj': good.files['game7.obj'] };
  expect(files['game7.sav'] !== good.files['game7.sav'], 'the fixture does not change game 7');
  writeFileSync(other, JSON.stringify({ ...good, files }));
  const kept = await importFile(page, other, false);
  expect(/replace your saved game 7\b/.test(kept.asked || '') && !/game 9/.test(kept.asked), `asked: ${kept.asked}`);
  expect(kept.status.startsWith('Not imported'), kept.status);
  expect(filesText(await savedGames(page)) === filesText(referenceSaves), 'a "no" changed the saves');
  const replaced = await importFile(page, other, true);
  expect(replaced.status.startsWith('Imported'), replaced.status);
  expect(filesText(await savedGames(page)) === filesText(files), 'a "yes" did not store the file\'s games');
  await importFile(page, exported, true);
  expect(filesText(await savedGames(page)) === filesText({ ...files, ...referenceSaves }), 'the saves did not come back');
});

await check('loading a game that is not there says so and goes back to the menu', async () => {
  const missing = '{space} 4 5 {enter}';
  await play(page, missing);
  expect((await page.textContent('#log')).includes('load failed...'), 'no "load failed..."');
  sameScreen(await screenOf(page), runHeadless(dataCopy('missing'), missing), 'back at the menu');
});

await check('the single-file page opens from file:// and shows the title, and the text mode', async () => {
  const single = await open(context, `${pathToFileURL(join(out, 'rozed.html'))}?seed=${seed}`);
  sameScreen(await screenOf(single), runHeadless(dataCopy('title'), ''), 'the title');
  const registration = '{space} 5';
  await play(single, registration);
  const text = await screenOf(single);
  expect(text.width === 640, 'the registration page is not in the text mode');
  sameScreen(text, runHeadless(dataCopy('registration'), registration), 'the registration page');
});

await check('a hidden tab draws nothing, and draws the screen when it shows again', async () => {
  const single = context.pages()[0];
  const canvas = () => single.evaluate(() => document.getElementById('screen').toDataURL());
  const setHidden = (hidden) => single.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const shown = await canvas();
  await setHidden(true);
  await play(single, '{space}');  // from the registration page back to the menu
  expect((await screenOf(single)).width === 320, 'the game did not go on');
  expect((await canvas()) === shown, 'the hidden tab drew');
  await setHidden(false);
  expect((await canvas()) !== shown, 'the tab did not draw when shown again');
});

// Holds the right arrow for 5 s in a new game, the way `hold` does, then lets
// go with `release`; what the page saw meanwhile (after the first `delay` ms,
// before repeats begin): every animation frame the browser ran, each present,
// and the moments the scene above the text window changed (the hero walking).
async function holdRight(page, hold, release, delay) {
  await page.evaluate(() => {
    const probe = (window.heldKeyProbe = { frames: [], changes: [], released: null });
    const sceneBytes = 320 * 4 * 140;
    let last = null;
    (function tick(time) {
      probe.frames.push(time);
      const screen = window.rozed.screen().rgba.subarray(0, sceneBytes);
      if (last && screen.some((v, i) => v !== last[i])) probe.changes.push(performance.now());
      last = screen;
      requestAnimationFrame(tick);
    })(performance.now());
    window.addEventListener('keyup', () => (probe.released = performance.now()), true);
  });
  const holdStart = (await page.evaluate(() => performance.now())) + delay;
  await hold();
  await release();
  await new Promise((done) => setTimeout(done, 1000));
  const { frames, changes, released, presents } = await page.evaluate(() => ({ ...window.heldKeyProbe, presents: window.rozed.presents() }));
  const during = (times) => times.filter((t) => t >= holdStart && t <= released);
  const longestGap = (times, from) => Math.max(times[0] - from, ...times.slice(1).map((t, i) => t - times[i]));
  const presentTimes = during(presents.map(([t]) => t));
  return { frames: during(frames).length, longestFrameGap: longestGap(during(frames), holdStart), presents: presentTimes,
    longestPresentGap: longestGap(presentTimes, holdStart), steps: during(changes).length,
    walkedOn: Math.max(...changes) - released };
}
const heldFiveSeconds = async (press) => {
  const start = Date.now();
  for (let i = 0; Date.now() - start < 5000; i++) {
    await press();
    await new Promise((done) => setTimeout(done, Math.max(0, start + (i + 1) * 33 - Date.now())));
  }
};

await playersUntimed;
await check('a held arrow: the display keeps up with its repeats, and the hero stops at its release', async () => {
  const cases = [
    // A keyboard's own repeats: keydown after keydown with repeat set, 30 a second.
    ['the keyboard', 0, (page) => heldFiveSeconds(() => page.keyboard.down('ArrowRight')), (page) => page.keyboard.up('ArrowRight')],
    // The page's own controls (touch, gamepad) repeat in the page, after half a second.
    ['the page\'s controls', 500, async (page) => {
      await page.evaluate(() => window.rozed.keyDown('ArrowRight'));
      await new Promise((done) => setTimeout(done, 5000));
    }, (page) => page.evaluate(() => {
      window.heldKeyProbe.released = performance.now();
      window.rozed.keyUp('ArrowRight');
    })],
  ];
  for (const [what, delay, hold, release] of cases) {
    const held = await open(context, `${base}?seed=${seed}`);
    await play(held, '{space} 3 Hero {enter}');
    const r = await holdRight(held, () => hold(held), () => release(held), delay);
    console.log(`  ${what}, held 5 s: ${r.frames} animation frames, longest gap ${r.longestFrameGap.toFixed(0)} ms; ` +
      `${r.presents.length} presents, longest gap ${r.longestPresentGap.toFixed(0)} ms; ${r.steps} steps seen`);
    expect(r.longestFrameGap <= 100, `${what}: the browser drew no frame for ${r.longestFrameGap.toFixed(0)} ms while the key was held`);
    expect(r.longestPresentGap <= 100, `${what}: no present for ${r.longestPresentGap.toFixed(0)} ms while the key was held`);
    expect(new Set(r.presents).size === r.presents.length, `${what}: two presents in one animation frame`);
    expect(r.steps >= 60, `${what}: the hero took only ${r.steps} steps in 4.5 s or more`);
    expect(r.walkedOn <= 200, `${what}: the hero walked on for ${r.walkedOn.toFixed(0)} ms after the key was released`);
  }
});

await context.close();
await players.timed();
await players.close();
playerServer.close();
server.close();
rmSync(scratch, { recursive: true, force: true });
console.log(failures() ? `${failures()} failed` : 'all passed');
process.exit(failures() ? 1 : 0);
