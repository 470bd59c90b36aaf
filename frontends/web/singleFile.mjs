// SPDX-License-Identifier: MIT
// Writes rozed.html, the page in one file that opens from file://: index.html
// with rozed.js inside it, and rozed.wasm and rozed.data inside it too,
// gzip-compressed and in base64; the browser's own DecompressionStream
// unpacks them before the game's script starts. They are compressed with
// zopfli (frontends/web/node_modules, from npm ci), whose gzip streams are
// a fifteenth smaller than zlib's best, so the one file weighs less than
// the page's four files; emcc's SINGLE_FILE (base64 of the raw files,
// compressed as a whole) weighed a quarter more.
//
//   node singleFile.mjs DIR [PAGE]   (DIR holds rozed.js, .wasm, .data; PAGE, else
//                                   DIR/index.html, is the page that loads rozed.js)
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { buildTool } from './buildTool.mjs';

const dir = process.argv[2];
if (!dir) {
  console.error('usage: node singleFile.mjs DIR [PAGE]');
  process.exit(2);
}
const zopfli = buildTool('@gfx/zopfli', 'singleFile.mjs');
const read = (name) => readFileSync(join(dir, name));
const packed = async (name) => Buffer.from(await zopfli.gzipAsync(read(name), { numiterations: 15 })).toString('base64');
const [wasmPacked, dataPacked] = await Promise.all([packed('rozed.wasm'), packed('rozed.data')]);
const gameTag = '<script src="rozed.js"></script>';
const pagePath = process.argv[3] || join(dir, 'index.html');
const index = readFileSync(pagePath).toString();
if (!index.includes(gameTag)) throw new Error(`${pagePath} does not load the game with ${gameTag}`);

// Inlined scripts must not end their own element early.
const script = read('rozed.js').toString().replaceAll('</script', '<\\/script');
const loader = `<script type="text/plain" id="rozed-game">${script}</script>
<script>
(function () {
  'use strict';
  const files = { wasm: '${wasmPacked}', data: '${dataPacked}' };
  const unpack = (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  };
  Promise.all([unpack(files.wasm), unpack(files.data)]).then(([wasm, data]) => {
    Module.wasmBinary = wasm;
    Module.getPreloadedPackage = () => data;
    const game = document.createElement('script');
    game.textContent = document.getElementById('rozed-game').textContent;
    document.body.appendChild(game);
  });
})();
</script>`;
writeFileSync(join(dir, 'rozed.html'), index.replace(gameTag, () => loader));
