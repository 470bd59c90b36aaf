// SPDX-License-Identifier: MIT
// The page as players without a keyboard, or with one, meet it: a whole
// game by touch on two phones, a gamepad, where the keys go when the focus
// moves, the message log, and the page as an installed app that plays
// offline. Run from webTest.mjs, against the same server.
import { chromium, devices } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { cpSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { serve } from '../../frontends/web/serve.mjs';
import { browserExecutable, launchArgs } from './browser.mjs';
import {
  check, dataCopy, expect, filesText, headless, out, play, runHeadless, sameScreen, savedFiles, savedGames, scratch, screenOf,
  settled,
} from './harness.mjs';

// Seed 1 walks these three screens without meeting a monster; the door
// at the end leads to someone to talk to, and the talk's first answer
// ends in a press-space prompt that the menu's next line follows.
const touchSeed = 1;
const touchGame = ['{space}', '3', 'Hero', '{enter}', '{right*330}', '{left*210}', 'e', 't', '1', '{space}', '8', 'e',
  '2', '7', '{enter}', 'no', '{enter}'];
const touchLoad = ['{space}', '4', '7', '{enter}'];

// Every keyboard event the page sees, counted before the page's own scripts run.
const countKeyEvents = () => {
  window.keyEventsSeen = 0;
  for (const type of ['keydown', 'keyup', 'keypress'])
    window.addEventListener(type, () => window.keyEventsSeen++, { capture: true });
};

async function centre(page, selector) {
  const box = await page.locator(selector).boundingBox();
  expect(box, `${selector} is not shown`);
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

// Plays a script as a touch-only player: on-screen keys for the keys they
// carry, a tap on the picture for Space, the system keyboard for the rest.
async function playByTouch(page, script) {
  const keyFor = {
    '{right}': '.key-walk[data-word="Right"]', '{left}': '.key-walk[data-word="Left"]',
    '{enter}': '.key-main[data-word="Enter"]', e: '.key-command[data-word="Enter"]', t: '.key-command[data-word="Talk"]',
    2: '.key-command[data-word="Save"]',
  };
  const places = {};
  const tap = async (selector) => {
    places[selector] = places[selector] || (await centre(page, selector));
    await page.touchscreen.tap(places[selector].x, places[selector].y);
  };
  for (const token of script) {
    const repeat = /^\{(\w+)\*(\d+)\}$/.exec(token);
    if (repeat) {
      // The queue of keys is finite: let the game keep up.
      for (let i = 1; i <= Number(repeat[2]); i++) {
        await tap(keyFor[`{${repeat[1]}}`]);
        if (i % 16 === 0) await settled(page);
      }
    } else if (token === '{space}') {
      await tap('#screen');
    } else if (keyFor[token]) {
      await tap(keyFor[token]);
    } else {
      if (!(await page.evaluate(() => document.activeElement.id === 'type-box'))) await tap('#keyboard-key');
      expect(await page.evaluate(() => document.activeElement.id === 'type-box'), 'the keyboard key did not focus the text box');
      await page.keyboard.insertText(token);  // what a phone's keyboard does: text, no key events
    }
    await settled(page);
  }
}

// A horizontal swipe across the picture and one from the left edge, as
// "back" is asked for on a phone.
async function swipes(page) {
  const cdp = await page.context().newCDPSession(page);
  const { width, height } = page.viewportSize();
  for (const [from, to] of [[width * 0.2, width * 0.8], [2, width * 0.6], [width * 0.8, width * 0.1]]) {
    const y = height * 0.3;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from, y }] });
    for (let i = 1; i <= 8; i++)
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: from + ((to - from) * i) / 8, y }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  // A pull down past the top, the overscroll that reloads a page.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: width / 2, y: 10 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: width / 2, y: height * 0.7 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// A desktop-sized page of its own, settled at the title.
async function desktopPage(browser, url, before) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  if (before) await context.addInitScript(before);
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  await page.goto(url);
  await settled(page);
  return { context, page };
}

async function pictureRatio(page) {
  const box = await page.locator('#screen-box').boundingBox();
  return { ...box, off: Math.abs(box.width * 3 - box.height * 4) / 4 };
}

// The player's checks, each in a context of its own: those that measure no
// time may play side by side (untimed), while a held key's walk, which counts
// steps in a time, plays alone (timed).
export async function playerTests(base) {
  const browser = await chromium.launch({ executablePath: browserExecutable(), args: launchArgs(), headless: true });
  const untimed = [], timed = [];
  const add = (name, body) => untimed.push(() => check(name, body));
  const addTimed = (name, body) => timed.push(() => check(name, body));
  const reference = dataCopy('touch');
  runHeadless(reference, touchGame.join(' '), touchSeed);
  const touchSaves = savedFiles(reference);
  const touchLoaded = runHeadless(reference, touchLoad.join(' '), touchSeed);

  for (const [name, device] of [['Pixel 7', 'Pixel 7'], ['iPhone 13 landscape', 'iPhone 13 landscape']]) {
    add(`a whole game by touch alone on ${name}: the screens the driver shows, and no swipe leaves`, async () => {
      const { defaultBrowserType, ...profile } = devices[device];
      expect(profile.hasTouch && profile.isMobile, `${device} is not a touch profile`);
      const context = await browser.newContext(profile);
      await context.addInitScript(countKeyEvents);
      const page = await context.newPage();
      page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
      const url = `${base}?seed=${touchSeed}&start=screen`;
      await page.goto(url);
      await page.waitForSelector('#play', { state: 'visible' });
      expect(await page.isVisible('#touch'), 'a coarse pointer does not show the on-screen keys');
      await page.waitForFunction(() => window.rozed.screen() !== null);
      expect((await page.evaluate(() => window.rozed.sounds().length)) === 0, 'the title tune began before "Play"');
      await page.tap('#play');
      await settled(page);
      const tones = await page.evaluate(() => ({ heard: window.rozed.tonesPlayed(), all: window.rozed.sounds().filter(([hz]) => hz > 0).length }));
      expect(tones.all > 5 && tones.heard === tones.all, `of the title's ${tones.all} tones ${tones.heard} were heard`);

      const small = await page.$$eval('#touch button, .bar button:not([hidden])', (all) => all
        .map((b) => [b.textContent, b.getBoundingClientRect()])
        .filter(([, r]) => r.width > 0 && (r.width < 44 || r.height < 44)).map(([n, r]) => `${n} ${r.width}x${r.height}`));
      expect(small.length === 0, `controls under 44x44: ${small.join(', ')}`);
      const ratio = await pictureRatio(page);
      expect(ratio.off <= 1, `the picture is ${ratio.width}x${ratio.height}, not 4:3`);
      expect(ratio.x >= 0 && ratio.y >= 0 && ratio.x + ratio.width <= profile.viewport.width &&
        ratio.y + ratio.height <= profile.viewport.height, 'the picture does not fit the screen');

      await playByTouch(page, touchGame);
      const entries = await page.$$eval('#log div:not(.host)', (lines) => lines.map((l) => l.textContent));
      const prompt = entries.lastIndexOf('Press <SPACE BAR> to continue.');
      expect(prompt > 0 && entries[prompt + 1].startsWith('1>who are you'), 'the talk menu ran on from the prompt before it');
      expect(entries.includes('Number of Game (to Save) >7') && entries.includes('saved...'), 'the save is not in the log');
      expect(filesText(await savedGames(page)) === filesText(touchSaves), 'the saved game differs from the driver\'s');

      const before = await page.evaluate(() => [location.href, history.length]);
      await swipes(page);
      const after = await page.evaluate(() => [location.href, history.length, scrollX, scrollY]);
      expect(after[0] === before[0] && after[1] === before[1], `a swipe navigated: ${JSON.stringify([before, after])}`);
      expect(after[2] === 0 && after[3] === 0, 'a swipe scrolled the page');

      await page.reload();
      await page.tap('#play');
      await settled(page);
      await playByTouch(page, touchLoad);
      sameScreen(await screenOf(page), touchLoaded, 'after loading game 7');
      expect((await page.evaluate(() => window.keyEventsSeen)) === 0, 'the page saw keyboard events');
      await context.close();
    });
  }

  addTimed('a held on-screen arrow walks on until let go, with another finger on another key', async () => {
    const { defaultBrowserType, ...profile } = devices['Pixel 7'];
    const context = await browser.newContext(profile);
    const page = await context.newPage();
    await page.goto(`${base}?seed=7`);
    await settled(page);
    await page.evaluate(() => {
      for (const c of ' 3Hero\r') window.rozed.press(c.charCodeAt(0));
    });
    await settled(page);
    // Each step sounds one short tone.
    const steps = () => page.evaluate(() => window.rozed.sounds().length);
    const right = await centre(page, '.key-walk[data-word="Right"]');
    const space = await centre(page, '.key-main[data-word="Space"]');
    const cdp = await context.newCDPSession(page);
    const fingers = (points) => points.map(([x, y], id) => ({ x, y, id }));
    const before = await steps();
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers([[right.x, right.y]]) });
    await page.waitForTimeout(600);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers([[right.x, right.y], [space.x, space.y]]) });
    const pressed = await page.$$eval('.key.pressed', (all) => all.map((b) => b.dataset.word));
    await page.waitForTimeout(600);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForTimeout(300);
    const held = (await steps()) - before;
    await page.waitForTimeout(600);
    const after = (await steps()) - before;
    expect(pressed.includes('Right') && pressed.includes('Space'), `keys shown pressed: ${pressed.join(', ')}`);
    expect(held >= 8, `a hold of 1.2 s took ${held} steps`);
    expect(after === held, `the hero walked on ${after - held} steps after the finger lifted`);
    await context.close();
  });

  // Its presses are held for a time shorter than a held key's first repeat,
  // which a page starved of frames by its neighbours may overrun: timed.
  addTimed('a gamepad walks, presses Space, and a command through the highlight', async () => {
    // One standard pad, its buttons and stick set by the test.
    const { context, page } = await desktopPage(browser, `${base}?seed=7`, () => {
      const pad = { id: 'Test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
      window.testPad = pad;
      navigator.getGamepads = () => [pad];
    });
    const connected = await page.evaluate(() => {
      const e = new Event('gamepadconnected');
      e.gamepad = window.testPad;
      window.dispatchEvent(e);
      return document.getElementById('log').textContent;
    });
    expect(/Gamepad connected: Test pad/.test(connected), 'the connection is not in the log');
    const press = async (button) => {
      await page.evaluate((b) => Object.assign(window.testPad.buttons[b], { pressed: true, value: 1 }), button);
      await page.waitForTimeout(120);
      await page.evaluate((b) => Object.assign(window.testPad.buttons[b], { pressed: false, value: 0 }), button);
      await page.waitForTimeout(120);
      await settled(page);
    };
    const [a, rightShoulder, start, dpadRight] = [0, 5, 9, 15];
    await press(a);  // Space: the title gives way to the menu
    await play(page, '3 Hero {enter}');
    await press(dpadRight);
    sameScreen(await screenOf(page), runHeadless(dataCopy('pad-walk'), '{space} 3 Hero {enter} {right}'), 'after one step right');
    await press(start);
    for (let i = 0; i < 3; i++) await press(rightShoulder);
    expect(await page.evaluate(() => document.querySelector('.key.highlight').textContent) === 'T Talk',
      'the highlight is not on the fourth command');
    await press(a);
    sameScreen(await screenOf(page), runHeadless(dataCopy('pad-talk'), '{space} 3 Hero {enter} {right} t'), 'after Talk');
    // The stick walks as the d-pad does.
    await page.evaluate(() => { window.testPad.axes[0] = -1; });
    await page.waitForTimeout(120);
    await page.evaluate(() => { window.testPad.axes[0] = 0; });
    await settled(page);
    sameScreen(await screenOf(page), runHeadless(dataCopy('pad-stick'), '{space} 3 Hero {enter} {right} t {left}'), 'after the stick left');
    await context.close();
  });

  add('the keys reach the game wherever the page was clicked, and Tab and Escape go to the bar and back', async () => {
    const { context, page } = await desktopPage(browser, `${base}?seed=7`);
    const script = ['{space}', '3', 'Hero', '{enter}'];
    const clicks = ['#keys-button', '#log', '#log-title', '#storage'];
    for (let i = 0; i < clicks.length; i++) {
      await page.click(clicks[i]);
      await play(page, script[i]);
    }
    sameScreen(await screenOf(page), runHeadless(dataCopy('clicks'), script.join(' ')), 'after keys typed between clicks');
    await page.click('#keys-button');  // the panel closed again

    // The window loses the keyboard: the picture says so, and a click brings it back.
    await page.evaluate(() => {
      document.hasFocus = () => false;
      window.dispatchEvent(new Event('blur'));
    });
    await page.waitForSelector('#resume', { state: 'visible' });
    expect((await page.textContent('#resume')).trim() === 'Click or tap to resume', 'the notice says something else');
    await page.evaluate(() => { delete document.hasFocus; });
    await page.click('#resume');
    expect(await page.isHidden('#resume'), 'a click did not bring the keys back');
    await play(page, '{right}');
    sameScreen(await screenOf(page), runHeadless(dataCopy('resumed'), `${script.join(' ')} {right}`), 'after the resume');

    // Tab reaches every button of the bar; Space presses the one it is on, not the game's key.
    const buttons = await page.$$eval('.bar button', (all) => all.filter((b) => !b.hidden).map((b) => b.id));
    const reached = new Set();
    for (let i = 0; i < 40 && reached.size < buttons.length; i++) {
      await page.keyboard.press('Tab');
      reached.add(await page.evaluate(() => document.activeElement.id));
    }
    const missed = buttons.filter((id) => !reached.has(id));
    expect(missed.length === 0, `Tab never reached ${missed.join(', ')}`);
    const focusMark = await page.evaluate(() => getComputedStyle(document.activeElement).outlineWidth);
    expect(parseFloat(focusMark) >= 2, `the focus mark is ${focusMark}`);
    await page.focus('#keys-button');
    const screenBefore = await screenOf(page);
    await page.keyboard.press('Space');
    expect(await page.isVisible('#keys'), 'Space on the Keys button did not open the panel');
    sameScreen(await screenOf(page), screenBefore, 'Space on a button');
    expect(/Escape/.test(await page.textContent('#keys')) && /Tab/.test(await page.textContent('#keys')),
      'the Keys panel does not say how to leave the game and come back');
    await page.keyboard.press('Escape');
    expect(await page.evaluate(() => document.activeElement.id === 'screen'), 'Escape did not go back to the game');
    await play(page, '{space}');
    sameScreen(await screenOf(page), runHeadless(dataCopy('escaped'), `${script.join(' ')} {right} {space}`), 'after Escape');
    await context.close();
  });

  add('the log gains nothing over 100 steps, and its status line reads the figures', async () => {
    const { context, page } = await desktopPage(browser, `${base}?seed=7`);
    const start = '{space} 3 Hero {enter} {right*4}';
    await play(page, start);
    const count = () => page.$$eval('#log > div', (all) => all.length);
    const before = await count();
    await play(page, '{right*100}');
    expect((await count()) === before, `100 steps added ${(await count()) - before} entries`);
    const state = join(scratch, 'steps.json');
    execFileSync(headless, ['--data', dataCopy('steps'), '--seed', '7', '--type', `${start} {right*100} {space}`, '--state', state]);
    const { health, money, location } = JSON.parse(readFileSync(state, 'utf8'));
    expect(location !== 19, 'the steps did not cross a screen: the case shows less');
    expect((await page.textContent('#figures')) === `Health ${health} · Money ${money}`, await page.textContent('#figures'));
    expect((await page.getAttribute('#figures', 'role')) === 'status', 'the figures are not a status line');
    await context.close();
  });

  add('the bar remembers its settings, a screenshot is the picture at 4:3, and leaving asks only with progress unsaved', async () => {
    const { context, page } = await desktopPage(browser, `${base}?seed=7`);
    await page.click('#mute');
    await page.click('#touch-button');
    await page.reload();
    await settled(page);
    expect((await page.getAttribute('#mute', 'aria-pressed')) === 'true', 'mute was forgotten');
    expect(await page.isVisible('#touch'), 'the on-screen keys were forgotten');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#screenshot')]);
    const png = readFileSync(await download.path());
    expect(png.toString('latin1', 1, 4) === 'PNG' && png.readUInt32BE(16) * 3 === png.readUInt32BE(20) * 4,
      `the screenshot is ${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`);

    // A dialog before leaving: with steps taken since the game began, not after a save.
    const asks = async (script) => {
      const tab = await context.newPage();
      await tab.goto(`${base}?seed=7`);
      await settled(tab);
      await play(tab, script);
      let asked = false;
      tab.on('dialog', (dialog) => {
        asked = dialog.type() === 'beforeunload';
        dialog.accept();
      });
      await tab.close({ runBeforeUnload: true });
      await new Promise((done) => tab.once('close', done));
      return asked;
    };
    const walk = '{space} 3 Hero {enter} {left*5} {right*3}';
    expect(!(await asks('{space}')), 'leaving the menu asked');
    expect(await asks(walk), 'leaving a game with steps unsaved did not ask');
    expect(!(await asks(`${walk} 2 7 {enter} no {enter}`)), 'leaving just after a save asked');
    await context.close();
  });

  add('after "Quit to Dos" the page says the game has ended, and "Play again" starts it anew', async () => {
    const { context, page } = await desktopPage(browser, `${base}?seed=7`);
    await page.keyboard.press('Space');
    await page.keyboard.press('6');
    await page.waitForSelector('#ended', { state: 'visible' });
    expect((await page.textContent('#ended p')) === 'The game has ended', 'the notice says something else');
    await Promise.all([page.waitForEvent('load'), page.click('#play-again')]);
    await settled(page);
    sameScreen(await screenOf(page), runHeadless(dataCopy('again'), ''), 'the title again');
    await context.close();
  });

  add('the page installs, plays offline from its worker, and keeps a save made offline', async () => {
    const context = await chromium.launchPersistentContext(join(scratch, 'offline-profile'), {
      executablePath: browserExecutable(), args: launchArgs(), headless: true, viewport: { width: 1280, height: 720 } });
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(`${base}?seed=7`);
    await settled(page);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) await new Promise((done) => setTimeout(done, 50));
    });
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    expect(installabilityErrors.length === 0, `not installable: ${JSON.stringify(installabilityErrors)}`);
    const manifest = await (await page.request.get(`${base}manifest.webmanifest`)).json();
    expect(manifest.display === 'fullscreen' && manifest.icons.some((i) => i.purpose === 'maskable'), 'the manifest lacks its display or a maskable icon');

    await context.setOffline(true);
    await page.reload();
    await settled(page);
    expect((await page.evaluate(() => window.rozed.sounds().length)) > 5, 'the title did not play offline');
    sameScreen(await screenOf(page), runHeadless(dataCopy('offline-title'), ''), 'the title offline');
    await play(page, '{space} 3 Hero {enter} {left*5} {right*3} 2 7 {enter} no {enter}');
    expect((await page.textContent('#log')).includes('saved...'), 'no "saved..." offline');
    await page.reload();
    await settled(page);
    expect(Object.keys(await savedGames(page)).includes('game7.sav'), 'the save made offline is gone');
    await context.close();
  });

  add('a new build is offered as "A new version is ready", not with a game unsaved, and taken when asked', async () => {
    // A copy of the page that the test can rebuild: a worker of another version, a page that says which.
    const dir = join(scratch, 'versions');
    for (const name of readdirSync(out).filter((n) => /\.(html|js|wasm|data|webmanifest|png)$/.test(n)))
      cpSync(join(out, name), join(dir, name));
    const port = process.env.ROZED_WEB_PORT ? Number(process.env.ROZED_WEB_PORT) + 1 : 0;
    const server = await serve(dir, port);
    try {
      const { context, page } = await desktopPage(browser, `http://localhost:${server.address().port}/?seed=7`);
      await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        while (!navigator.serviceWorker.controller) await new Promise((done) => setTimeout(done, 50));
      });
      await play(page, '{space} 3 Hero {enter} {left*5} {right*3}');
      const worker = readFileSync(join(dir, 'sw.js'), 'utf8');
      writeFileSync(join(dir, 'sw.js'), worker.replace(/const version = '[^']*'/, "const version = 'next'"));
      const index = readFileSync(join(dir, 'index.html'), 'utf8');
      writeFileSync(join(dir, 'index.html'), index.replace('<head>', '<head>\n<meta name="build" content="next">'));
      await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
        while (!registration.waiting) await new Promise((done) => setTimeout(done, 50));
      });
      await page.waitForTimeout(300);
      expect(await page.isHidden('#update'), 'the new version was offered with the walk unsaved');
      await play(page, '2 7 {enter} no {enter}');
      await page.waitForSelector('#update', { state: 'visible', timeout: 10000 });
      expect((await page.textContent('#update')) === 'A new version is ready', await page.textContent('#update'));
      await Promise.all([page.waitForEvent('load'), page.click('#update')]);
      expect(await page.evaluate(() => document.querySelector('meta[name="build"]')?.content === 'next'),
        'the page reloaded the old version');
      await context.close();
    } finally {
      server.close();
    }
  });

  return {
    untimed: () => Promise.all(untimed.map((run) => run())),
    timed: async () => {
      for (const run of timed) await run();
    },
    close: () => browser.close(),
  };
}
