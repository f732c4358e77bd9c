// The page's service worker: the game starts and plays without a network once visited.
// web/build/make_page.py writes it into the build with the build's identity and the
// files stored at install (the page, the code and the first pack, each with its SHA-256).
// The page stores every further pack in the same cache as it fetches it.
//
// One cache per build, named by the build's content: a new build is stored whole
// beside the old one (a file whose bytes are not this build's is refused, so a server
// that changed midway fails the install instead of mixing two builds), and becomes
// the one served only when no page of the old build is open; then the old cache goes.
'use strict';

const BUILD = __BUILD__;
const UP_FRONT = __UP_FRONT__;
const CACHE = 'kunoichi-' + BUILD;
const scope = new URL(self.registration.scope);

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function storeChecked(cache, path, sha) {
  // Checked with the server: the page has just downloaded these, so the browser's copy
  // is usually still this build's and costs a 304; the hash below tells if it is not.
  const response = await fetch(new URL(path, scope), { cache: 'no-cache' });
  if (!response.ok) throw new Error(`${path}: ${response.status}`);
  const bytes = await response.clone().arrayBuffer();
  const got = hex(await crypto.subtle.digest('SHA-256', bytes));
  if (got !== sha) throw new Error(`${path} is not this build's (the server has another build)`);
  await cache.put(new URL(path, scope), response);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(Object.entries(UP_FRONT).map(([path, sha]) => storeChecked(cache, path, sha)));
  })().catch(async (e) => {
    await caches.delete(CACHE);
    throw e;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('kunoichi-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// A page that finds a newer build waiting asks for it when it can restart.
self.addEventListener('message', (event) => {
  if (event.data === 'kunoichi-take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin) return;
  // The page itself is one file whatever the address carries (?args=...).
  const key = request.mode === 'navigate' ? new URL('index.html', scope) : url;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const stored = await cache.match(key, { ignoreSearch: request.mode === 'navigate' });
    return stored || fetch(request);
  })());
});
