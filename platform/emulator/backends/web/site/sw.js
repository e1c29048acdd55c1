// The page's service worker: every file of one build in one cache named after their content (the
// build fills in the version and the list), so a second visit and "Start again" start with the
// network off, and a new build's worker replaces the old cache whole. It takes over only when no
// page of the old build runs, or when the page asks at a fresh start (the "take-over" message).
'use strict';
const kVersion = '@VERSION@';
const kFiles = @FILES@;
const kCache = 'vantrel-' + kVersion;

self.addEventListener('install', event => {
  // Checked with the server (the page has just fetched them, so mostly "304 Not Modified"), so the
  // cache holds what the server has now and no older copy from the browser's HTTP cache.
  event.waitUntil(caches.open(kCache).then(cache =>
    cache.addAll(kFiles.map(name => new Request(name, {cache: 'no-cache'})))));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name.startsWith('vantrel-') && name !== kCache)
                                    .map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', event => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCache).then(cache =>
    cache.match(request, {ignoreSearch: true})
      .then(hit => hit || (request.mode === 'navigate' ? cache.match('index.html') : undefined))
      .then(hit => hit || fetch(request))));
});
