// SPDX-License-Identifier: MIT
// The page's figures, measured, never asserted: node figures.mjs BUILD_WEB_DIR [SHOTS_DIR]
// - the gzip size of each output and of the whole page;
// - the time from navigation to the title's first frame, on localhost;
// - the CPU the browser spends over 30 s while the game idles at the main
//   menu (Chromium's own process CPU times);
// - while the hero walks with an arrow held (keyboard repeats at 30 a
//   second for 5 s), on the desktop (1280x800) and as a phone (Pixel 7, its
//   CPU slowed 4 times as Lighthouse's mobile runs do): the time of each
//   present, the animation frames the browser ran, and the main thread's
//   share of the time (its tasks, from the DevTools protocol);
// - with SHOTS_DIR, screenshots of the title, a place, the bar and the log.
import { chromium, devices } from 'playwright-core';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve } from '../../frontends/web/serve.mjs';
import { browserExecutable, launchArgs } from './browser.mjs';

const out = resolve(process.argv[2] || '../../build-web');
const shots = process.argv[3];
const idleSeconds = Number(process.env.IDLE_SECONDS || 30);

const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
let page = 0;
for (const name of ['index.html', 'rozed.js', 'rozed.wasm', 'rozed.data', 'rozed.html']) {
  const bytes = readFileSync(join(out, name));
  const gz = gzipSync(bytes, { level: 9 }).length;
  if (name !== 'rozed.html') page += gz;
  console.log(`${name.padEnd(11)} ${kib(bytes.length).padStart(11)}  gzip ${kib(gz).padStart(10)}`);
}
console.log(`index.html with its .js, .wasm and .data: gzip ${kib(page)}`);

const server = await serve(out, Number(process.env.ROZED_WEB_PORT || 0));
const base = `http://localhost:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: browserExecutable(), args: launchArgs(), headless: true });
let context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
let tab = await context.newPage();
const settled = () => tab.evaluate(() => window.rozed.settled());

const firstFrames = [];
for (let i = 0; i < 5; i++) {
  await tab.goto(`${base}?seed=7`);
  await tab.waitForFunction(() => window.rozed.firstFrameAt() !== null);
  firstFrames.push(await tab.evaluate(() => window.rozed.firstFrameAt()));
}
firstFrames.sort((a, b) => a - b);
console.log(`navigation to the title's first frame: median ${firstFrames[2].toFixed(0)} ms ` +
  `(of 5: ${firstFrames.map((t) => t.toFixed(0)).join(', ')})`);

// The idle page is one fresh load, not the last of five.
await context.close();
context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
tab = await context.newPage();
await tab.goto(`${base}?seed=7`);
await settled();
if (shots) await tab.screenshot({ path: join(shots, 'title.png') });
await tab.keyboard.press('Space');
await settled();

// Idle at the main menu: every process of the browser, CPU seconds over the
// wait; and the same for a blank page, what the browser costs by itself.
const cdp = await browser.newBrowserCDPSession();
const cpu = async () => (await cdp.send('SystemInfo.getProcessInfo')).processInfo;
async function idleCpu(what) {
  // Idle means after the speaker has been stopped (2 s after the last note).
  await new Promise((done) => setTimeout(done, 5000));
  const before = await cpu();
  await new Promise((done) => setTimeout(done, idleSeconds * 1000));
  const after = await cpu();
  let total = 0;
  for (const p of after) {
    const was = before.find((b) => b.id === p.id);
    total += p.cpuTime - (was ? was.cpuTime : 0);
  }
  console.log(`${what} for ${idleSeconds} s: ${total.toFixed(3)} CPU s, all processes (${(100 * total / idleSeconds).toFixed(2)} %)`);
}
await idleCpu('idle at the main menu');
const blankContext = await browser.newContext();
await (await blankContext.newPage()).goto('about:blank');
await idleCpu('the same, a blank tab opened beside it');
await blankContext.close();

// An arrow held for 5 s in a new game, as a keyboard repeats it.
async function walking(what, options, slowdown) {
  const walkContext = await browser.newContext(options);
  const walker = await walkContext.newPage();
  const cdp = await walkContext.newCDPSession(walker);
  if (slowdown > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  await cdp.send('Performance.enable');
  await walker.goto(`${base}?seed=7`);
  await walker.evaluate(() => window.rozed.settled());
  for (const key of ['Space', '3']) await walker.keyboard.press(key);
  await walker.keyboard.type('Hero');
  await walker.keyboard.press('Enter');
  await walker.evaluate(() => {
    window.walkFrames = [];
    (function tick(t) {
      window.walkFrames.push(t);
      requestAnimationFrame(tick);
    })(performance.now());
    return window.rozed.settled();
  });
  const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const startTask = await taskSeconds();
  const startPage = await walker.evaluate(() => performance.now());
  const start = Date.now();
  for (let i = 0; Date.now() - start < 5000; i++) {
    await walker.keyboard.down('ArrowRight');
    await new Promise((done) => setTimeout(done, Math.max(0, start + (i + 1) * 33 - Date.now())));
  }
  const endPage = await walker.evaluate(() => performance.now());
  const busy = (await taskSeconds()) - startTask;
  await walker.keyboard.up('ArrowRight');
  const { frames, presents } = await walker.evaluate(() => ({
    frames: window.walkFrames, presents: window.rozed.presents ? window.rozed.presents() : null,
  }));
  const inHold = frames.filter((t) => t >= startPage && t <= endPage);
  const gap = Math.max(...inHold.slice(1).map((t, i) => t - inHold[i]));
  let presented = 'presents not recorded by this build';
  if (presents) {
    const times = presents.filter(([t]) => t >= startPage && t <= endPage).map(([, ms]) => ms).sort((a, b) => a - b);
    const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))].toFixed(2);
    presented = `${times.length} presents, ${at(0.5)} ms median, ${at(0.95)} ms at the 95th percentile`;
  }
  const seconds = (endPage - startPage) / 1000;
  console.log(`walking 5 s, ${what}: ${presented}; ${inHold.length} animation frames, longest gap ${gap.toFixed(0)} ms; ` +
    `main thread busy ${(100 * busy / seconds).toFixed(0)} %`);
  await walkContext.close();
}
await walking('desktop 1280x800', { viewport: { width: 1280, height: 800 } }, 1);
const { defaultBrowserType, ...pixel7 } = devices['Pixel 7'];
await walking('Pixel 7, CPU slowed 4 times', pixel7, 4);
await walking('Pixel 7 landscape, CPU slowed 4 times', { ...pixel7, viewport: { width: pixel7.viewport.height, height: pixel7.viewport.width } }, 4);

if (shots) {
  await tab.keyboard.press('3');
  await tab.keyboard.type('Hero');
  await tab.keyboard.press('Enter');
  for (let i = 0; i < 20; i++) await tab.keyboard.press('ArrowLeft');
  await tab.keyboard.press('t');
  await settled();
  await tab.screenshot({ path: join(shots, 'place.png') });
  await tab.click('#keys-button');
  await tab.click('#export');
  await tab.screenshot({ path: join(shots, 'bar.png') });
  const log = await tab.$('.messages');
  await log.screenshot({ path: join(shots, 'log.png') });
  await tab.setViewportSize({ width: 700, height: 900 });
  await tab.click('#keys-button');
  await tab.screenshot({ path: join(shots, 'narrow.png') });
}

await browser.close();
server.close();
