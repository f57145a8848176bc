// Keeps the page's files for use offline: each is fetched from the network
// when it can be (so a new build is seen at once) and from the copy kept
// here when it cannot.
'use strict';

const KEPT = 'spin-page';
const FILES = ['./', 'index.html', 'page.js', 'gl_renderer.js', 'style.css', 'spin.js'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(KEPT).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    fetch(event.request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(KEPT).then((cache) => cache.put(event.request, copy));
        }
        return response;
      })
      .catch(() => caches.match(event.request, { ignoreSearch: true })),
  );
});
