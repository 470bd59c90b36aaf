// SPDX-License-Identifier: MIT
// The page's figures, measured, never asserted: node figures.mjs BUILD_WEB_DIR [SHOTS_DIR]
// - the gzip size of each output and of the whole page;
// - the time from navigation to the title's first frame, on localhost;
// - the CPU the browser spends over 30 s while the game idles at the main
//   menu (Chromium's own process CPU times);
// - with SHOTS_DIR, screenshots of the title, a place, the bar and the log.
import { chromium } from 'playwright-core';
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

// ROZED_WEB_PORT: a fixed port (a shared machine may give each tester a range).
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
