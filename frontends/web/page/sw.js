// SPDX-License-Identifier: MIT
// The page's service worker: the page's files are kept at the first visit,
// so it plays with the network off. A new build is a new worker with a cache
// of its own; it waits until the player takes it ("A new version is ready"),
// then the old cache goes.
'use strict';

const version = '@VERSION@';
const files = [@FILES@];
const cacheName = `rozed-${version}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('rozed-') && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

// The kept files first; the address's query (a seed, a test's flag) does
// not make another page.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(request, { ignoreSearch: true });
    return kept || fetch(request);
  })());
});
