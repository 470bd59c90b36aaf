// SPDX-License-Identifier: MIT
// Makes the page's text small before it is sent: scripts with terser (from
// frontends/web/node_modules, which scripts/web.sh installs with npm ci),
// style sheets by dropping comments and the blanks around their punctuation.
//
//   node minify.mjs script IN OUT     a page script: names inside functions shortened
//   node minify.mjs game IN OUT       emscripten's rozed.js: its top-level names too,
//                                     all but Module, which the page shares with it
//   node minify.mjs style IN OUT      a style sheet
import { readFileSync, writeFileSync } from 'node:fs';

import { buildTool } from './buildTool.mjs';

const [kind, input, output] = process.argv.slice(2);
if (!['script', 'game', 'style'].includes(kind) || !input || !output) {
  console.error('usage: node minify.mjs script|game|style IN OUT');
  process.exit(2);
}
const text = readFileSync(input, 'utf8');

// Conservative on purpose: a blank between two words or before a selector's
// combinator stays, so no rule changes its meaning.
function minifyStyle(css) {
  return css
    .replace(/\/\*[\s\S]*?\*\//g, '')
    .replace(/\s+/g, ' ')
    .replace(/\s*([{};,])\s*/g, '$1')
    .replace(/;}/g, '}')
    .trim();
}

async function minifyScript(js, topLevel) {
  const terser = buildTool('terser', 'minify.mjs');
  const result = await terser.minify(js, {
    compress: { passes: 2 },
    mangle: topLevel ? { toplevel: true, reserved: ['Module'] } : true,
    toplevel: topLevel,
    format: { comments: false },
  });
  return result.code;
}

const out = kind === 'style' ? minifyStyle(text) : await minifyScript(text, kind === 'game');
writeFileSync(output, out);
