// SPDX-License-Identifier: MIT
// A static server for the page: node serve.mjs DIR [PORT]. Serves DIR on
// localhost only, with the types browsers want (application/wasm for the
// game), compressed (brotli or gzip, as the browser accepts), with its
// length, and with an ETag the browser revalidates against: a second visit
// downloads nothing that has not changed. Used by scripts/web.sh and the
// browser test.
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.css': 'text/css; charset=utf-8', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.ico': 'image/x-icon', '.txt': 'text/plain; charset=utf-8',
};
// Pictures are compressed already.
const compressible = (type) => !type.startsWith('image/') || type === 'image/svg+xml';

// Each file as read, and its compressed forms, until it changes on disk.
const cache = new Map();
async function representations(file) {
  const info = await stat(file);
  if (!info.isFile()) throw new Error('not a file');
  const key = `${info.size}:${info.mtimeMs}`;
  const cached = cache.get(file);
  if (cached && cached.key === key) return cached;
  const body = await readFile(file);
  const type = types[extname(file)] || 'application/octet-stream';
  const tag = createHash('sha256').update(body).digest('base64url').slice(0, 22);
  const entry = { key, type, forms: { identity: { body, etag: `"${tag}"` } } };
  if (compressible(type)) {
    entry.forms.br = { body: brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }), etag: `"${tag}-br"` };
    entry.forms.gzip = { body: gzipSync(body, { level: 9 }), etag: `"${tag}-gz"` };
  }
  cache.set(file, entry);
  return entry;
}

// The best encoding the request accepts (q=0 refuses one).
function encodingFor(req, entry) {
  const accepted = new Map();
  for (const part of String(req.headers['accept-encoding'] || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => /^\s*q=([\d.]+)\s*$/.exec(p)).find(Boolean);
    if (name) accepted.set(name, q ? Number(q[1]) : 1);
  }
  for (const encoding of ['br', 'gzip']) {
    const q = accepted.has(encoding) ? accepted.get(encoding) : accepted.get('*');
    if (entry.forms[encoding] && q > 0) return encoding;
  }
  return 'identity';
}

export function serve(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer(async (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    // Nothing outside the served directory, whatever the address says.
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end();
      return;
    }
    let entry;
    try {
      entry = await representations(file);
    } catch (e) {
      res.writeHead(404).end();
      return;
    }
    const encoding = encodingFor(req, entry);
    const form = entry.forms[encoding];
    // Stored, but asked after every time: a new build is seen at once.
    const headers = { 'Content-Type': entry.type, 'Cache-Control': 'no-cache', ETag: form.etag };
    if (entry.forms.gzip) headers.Vary = 'Accept-Encoding';
    const known = String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
    if (known.includes(form.etag) || known.includes('*')) {
      res.writeHead(304, headers).end();
      return;
    }
    if (encoding !== 'identity') headers['Content-Encoding'] = encoding;
    headers['Content-Length'] = form.body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : form.body);
  });
  return new Promise((done) => server.listen(port, '127.0.0.1', () => done(server)));
}

if (process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href) {
  const server = await serve(process.argv[2] || '.', Number(process.argv[3] || 8080));
  console.log(`Rozed Evoruzod: open http://localhost:${server.address().port}/ (Ctrl+C stops)`);
}
