// Keeps the site's own files so the game opens offline after the first visit. The cache is named
// by the site's version (scripts/web.sh writes it in): a changed site installs a new cache, and
// the old one goes as soon as the new worker takes over, so the next visit plays the new game.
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
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const hit = await cache.match(request, { ignoreSearch: true });
    if (hit) return hit;
    const response = await fetch(request);
    // What the page fetches later (a font for outside text) is kept too.
    if (response.ok && response.type === 'basic') cache.put(request, response.clone());
    return response;
  }));
});
