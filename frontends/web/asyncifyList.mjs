// SPDX-License-Identifier: MIT
// Which functions of the game can be on the stack while it waits, worked out
// from the linked module itself, for ASYNCIFY_ONLY: only those are
// instrumented, and the rest of the module stays as small and fast as plain
// code. The build runs it on a probe link that keeps the functions' names:
//
//   node asyncifyList.mjs PROBE.wasm LIST.txt EMSCRIPTEN_DIR
//
// The waits are the imports emscripten can suspend in: the EM_ASYNC_JS
// functions (__asyncjs__*) and emscripten's own (its DEFAULT_ASYNCIFY_IMPORTS,
// read from its emcc.py: fd_sync is one, as an fsync waits for the browser's
// storage). A function can wait if it calls one, or calls a function that
// can wait, directly or through a pointer. A call through a pointer
// (call_indirect, and the invoke_* imports that exceptions route calls
// through) may reach any function of the table with the same signature,
// which is exactly what wasm lets it reach; an invoke of a named function
// reaches that one only. What the list leaves out is checked as it runs
// (asyncify-asserts): a wait under an unlisted function stops the game with
// an error, it does not hang.
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [wasm, listFile, emscriptenDir] = process.argv.slice(2);
if (!wasm || !listFile || !emscriptenDir) {
  console.error('usage: node asyncifyList.mjs PROBE.wasm LIST.txt EMSCRIPTEN_DIR');
  process.exit(2);
}

const defaults = /DEFAULT_ASYNCIFY_IMPORTS = \[([^\]]*)\]/.exec(readFileSync(join(emscriptenDir, 'emcc.py'), 'utf8'));
if (!defaults) throw new Error(`no DEFAULT_ASYNCIFY_IMPORTS in ${emscriptenDir}/emcc.py`);
const asyncPatterns = [...defaults[1].matchAll(/'([^']+)'/g)].map((m) => m[1]);
const wildcard = (pattern) => new RegExp('^' + pattern.split('*').map((p) => p.replace(/[.+?^${}()|[\]\\]/g, '\\$&')).join('.*') + '$');
const asyncImport = (module, field) => asyncPatterns.some((p) => wildcard(p).test(field) || wildcard(p).test(`${module}.${field}`));

// Binaryen's disassembler prints one function header a line, with its
// parameters and result, and names with \xx escapes.
const text = execFileSync(process.env.WASM_DIS || 'wasm-dis', [wasm], { encoding: 'utf8', maxBuffer: 1 << 30 });
const unescape = (name) => name.replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
const signature = (header) => {
  const params = [...header.matchAll(/\(param (?:\$\S+ )?([^()]+?)\)/g)].flatMap((m) => m[1].trim().split(/\s+/));
  const result = /\(result ([^()]+)\)/.exec(header);
  return `${params.length ? params.join('_') : 'none'}_=>_${result ? result[1].trim().split(/\s+/).join('_') : 'none'}`;
};
const nameOf = (token) => unescape(token.slice(1));

const waits = new Set();      // the imports that suspend
const calls = new Map();      // function -> the functions it calls by name
const indirect = new Map();   // function -> the signatures it calls through pointers
const signatures = new Map(); // function -> its signature
const imports = new Set();
const table = [];
let current = null;
let invoking = null;  // an invoke_* import whose first operand comes on the next line
for (const line of text.split('\n')) {
  let m;
  if ((m = /^ \(import "([^"]*)" "([^"]*)" \(func (\$\S+)(.*)$/.exec(line))) {
    const name = nameOf(m[3]);
    imports.add(name);
    if (asyncImport(m[1], m[2])) waits.add(name);
    signatures.set(name, signature(m[4]));
  } else if ((m = /^ \(func (\$\S+)(.*)$/.exec(line))) {
    current = nameOf(m[1]);
    signatures.set(current, signature(m[2]));
    calls.set(current, new Set());
    indirect.set(current, new Set());
  } else if ((m = /^ \(elem (?:\$\S+ )?\(i32\.const (\d+)\)/.exec(line))) {
    const offset = Number(m[1]);
    line.slice(m[0].length).match(/\$[^\s)]+/g).forEach((t, i) => (table[offset + i] = nameOf(t)));
  } else if (current) {
    // An invoke of a function the code names passes its table slot as a constant.
    if (invoking && (m = /^\s*\(i32\.const (\d+)\)/.exec(line))) {
      calls.get(current).add(table[Number(m[1])] ?? invoking);
    } else if (invoking) {
      calls.get(current).add(invoking);
    }
    invoking = null;
    for (const c of line.matchAll(/\((?:return_)?call (\$\S+?)\)?(?=[\s)]|$)/g)) {
      const callee = nameOf(c[1]);
      if (callee.startsWith('invoke_') && line.trimEnd().endsWith(c[1])) invoking = callee;
      else calls.get(current).add(callee);
    }
    for (const c of line.matchAll(/\((?:return_)?call_indirect (?:\$\S+ )?\(type \$(\S+?)\)/g)) indirect.get(current).add(c[1]);
  }
}
if (!waits.size) throw new Error(`${wasm} imports no wait: is it the probe, linked with ASYNCIFY?`);

// invoke_SIG(index, args...) calls the table's function of the signature
// of its arguments after the first.
const tableBySignature = new Map();
for (const f of table.filter((name) => name && signatures.has(name))) {
  const s = signatures.get(f);
  if (!tableBySignature.has(s)) tableBySignature.set(s, new Set());
  tableBySignature.get(s).add(f);
}
for (const name of imports) {
  if (!name.startsWith('invoke_')) continue;
  const [params, result] = signatures.get(name).split('_=>_');
  const rest = params.split('_').slice(1);
  calls.set(name, new Set());
  indirect.set(name, new Set([`${rest.length ? rest.join('_') : 'none'}_=>_${result}`]));
}

// Grow the set of functions that can wait until nothing new joins it; each
// one remembers the call that made it join (ASYNCIFY_WHY=name prints the chain).
const canWait = new Map([...waits].map((w) => [w, null]));
// The C library and the C++ runtime (plain C names, __cxxabiv1) call through
// pointers only their own functions (a FILE's write, a type's can_catch), never
// the game's: the game hands them none. The thunks JavaScript calls through
// (dynCall_*, invoke_*) and main are the game's way in, not the runtime.
const runtime = (f) => (/^[A-Za-z_][\w]*$/.test(f) && !/^(main|__main_argc_argv|__original_main|dynCall_\w+|invoke_\w+)$/.test(f)) ||
  f.startsWith('__cxxabiv1::');
const signatureWait = (s, caller) =>
  [...(tableBySignature.get(s) || [])].find((f) => canWait.has(f) && (!runtime(caller) || runtime(f)));
for (let grew = true; grew;) {
  grew = false;
  for (const [f, callees] of calls) {
    if (canWait.has(f)) continue;
    let why = [...callees].find((c) => canWait.has(c));
    for (const s of indirect.get(f)) why ??= signatureWait(s, f) && `${signatureWait(s, f)} through a pointer (${s})`;
    if (why) {
      canWait.set(f, why);
      grew = true;
    }
  }
}
if (process.env.ASYNCIFY_WHY) {
  for (let f = process.env.ASYNCIFY_WHY; f; f = canWait.get(f.replace(/ through a pointer .*/, ''))) console.log(`  ${f}`);
}

// emcc reads '.' in a listed name as a space (and '#' as '&', '?' as ','); a
// wildcard stands for a '.' instead (e.g. a name Binaryen made unique with ".1").
const listed = [...canWait.keys()].filter((f) => !imports.has(f)).sort();
for (const f of listed) if (/[#?\n]/.test(f)) throw new Error(`cannot list ${JSON.stringify(f)} for emcc`);
// The optimizer runs before the instrumenting and may merge functions into new
// ones (named byn...); those are instrumented whatever they came from.
writeFileSync(listFile, [...listed.map((f) => f.replaceAll('.', '*')), 'byn*'].join('\n') + '\n');
const defined = [...calls.keys()].filter((f) => !imports.has(f)).length;
console.log(`asyncify: ${listed.length} of ${defined} functions can be on the stack during a wait`);
