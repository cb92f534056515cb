// Keeps the site's own files so the game opens offline after the first visit. Online, each file
// is asked of the site first (a static host answers "not modified" for what did not change), so
// a new version of the site is what the next visit plays; offline, the kept copy answers. The
// cache is named by the site's version (scripts/web.sh writes it in), and a new worker drops the
// caches of older versions.
const CACHE = 'zemlo-@VERSION@';
const SITE = ['./', 'index.html', 'zemlo.js', 'zemlo.wasm', 'zemlo.data', 'manifest.webmanifest',
  'icons/zemlo-192.png', 'icons/zemlo-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SITE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('zemlo-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  // Only this site's files: the more-games server and its icons keep the game's own cache rules.
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      // Kept for offline, with what the page fetches later (a font for outside text).
      if (response.ok && response.type === 'basic') await cache.put(request, response.clone());
      return response;
    } catch (offline) {
      const kept = await cache.match(request, { ignoreSearch: true });
      if (kept) return kept;
      throw offline;
    }
  })());
});
