// SPDX-License-Identifier: MIT
// The page's icons, drawn from the program's own icon drawings
// (packaging/icons, XPM) and enlarged by whole numbers, pixels square:
//   node icons.mjs ICON_DIR OUT_DIR
// writes icon-32.png (the favicon), icon-192.png, icon-512.png, and
// icon-maskable-512.png (the drawing inside the round safe zone, on black),
// and icon-32.txt, the favicon as a data: address for the one-file page.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

const [iconDir, outDir] = process.argv.slice(2);
if (!iconDir || !outDir) {
  console.error('usage: node icons.mjs ICON_DIR OUT_DIR');
  process.exit(2);
}

// An XPM drawing: {width, height, rgb(x, y)}; the build refuses one it cannot read.
function readXpm(path) {
  const strings = [...readFileSync(path, 'utf8').matchAll(/"([^"]*)"/g)].map((m) => m[1]);
  const [width, height, colours, perPixel] = strings[0].split(/\s+/).map(Number);
  if (!(width > 0 && height > 0 && colours > 0 && perPixel > 0) || strings.length < 1 + colours + height)
    throw new Error(`${path}: not an XPM drawing`);
  const palette = new Map();
  for (const line of strings.slice(1, 1 + colours)) {
    const m = /^(.+?)\s+c\s+#([0-9a-fA-F]{6})$/.exec(line);
    if (!m || m[1].length !== perPixel) throw new Error(`${path}: a colour line that is not "<chars> c #RRGGBB": ${line}`);
    palette.set(m[1], parseInt(m[2], 16));
  }
  const rows = strings.slice(1 + colours, 1 + colours + height);
  return {
    width,
    height,
    rgb(x, y) {
      const key = rows[y].substr(x * perPixel, perPixel);
      if (!palette.has(key)) throw new Error(`${path}: pixel (${x}, ${y}) has no colour`);
      return palette.get(key);
    },
  };
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

// The drawing enlarged `scale` times and set `margin` pixels in on a
// square of `size`, filled with the drawing's top-left colour.
function png(drawing, scale, size, margin) {
  const background = drawing.rgb(0, 0);
  const raw = Buffer.alloc((size * 3 + 1) * size);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const dx = Math.floor((x - margin) / scale), dy = Math.floor((y - margin) / scale);
      const inside = x >= margin && y >= margin && dx < drawing.width && dy < drawing.height;
      const rgb = inside ? drawing.rgb(dx, dy) : background;
      const at = y * (size * 3 + 1) + 1 + x * 3;
      raw[at] = rgb >> 16;
      raw[at + 1] = (rgb >> 8) & 255;
      raw[at + 2] = rgb & 255;
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per sample
  header[9] = 2;  // RGB
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

// Each size from the drawing made for about that size: 32 for the favicon,
// 64 three times for 192, 256 twice for 512 and, smaller, for the mask.
const small = readXpm(join(iconDir, 'icon32.xpm'));
const middle = readXpm(join(iconDir, 'icon64.xpm'));
const large = readXpm(join(iconDir, 'icon256.xpm'));
const write = (name, bytes) => writeFileSync(join(outDir, name), bytes);
const favicon = png(small, 1, small.width, 0);
write('icon-32.png', favicon);
write('icon-32.txt', `data:image/png;base64,${favicon.toString('base64')}`);
write('icon-192.png', png(middle, 192 / middle.width, 192, 0));
write('icon-512.png', png(large, 512 / large.width, 512, 0));
// A mask may cut everything outside a circle of 80 % of the width: the
// drawing's corners stay inside it (the 64 px drawing, enlarged 4 times).
const maskScale = Math.floor((512 * 0.8) / Math.SQRT2 / middle.width);
write('icon-maskable-512.png', png(middle, maskScale, 512, (512 - middle.width * maskScale) / 2));
