// The page's service worker: it keeps the page's files for play without the
// network, one version at a time. The build writes VERSION and FILES (each
// file's SHA-256) into this file, so a new build is a new worker.
//
// - install: every file of this version is fetched past the HTTP cache and
//   checked against its SHA-256 before it goes into this version's cache;
//   one file missing or of another build (a server half updated) fails the
//   install, and the version before stays.
// - The new version takes over at once, but a page keeps the version that
//   served its navigation: each page is pinned to a version, so a page loaded
//   before the change still gets its own hopjig.js and hopjig.wasm, and the
//   next load gets all files of the new one.
// - A version's cache goes once no open page is pinned to it.
'use strict';

const VERSION = '@HOPJIG_WEB_VERSION@';
const FILES = @HOPJIG_WEB_FILES@;
const CACHE_PREFIX = 'hopjig-page-';
const CACHE = CACHE_PREFIX + VERSION;
// Which version each page was loaded from: "pin/CLIENT" -> {version, time,
// seen}. A page is among the clients only once its navigation is answered:
// its pin is kept that long before the page is seen (or for good, a page
// never shown).
const PINS = 'hopjig-pins';
const PIN_GRACE_MS = 30000;

const pins = new Map();

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

function pinResponse(pin) {
  return new Response(JSON.stringify(pin), { headers: { 'Content-Type': 'application/json' } });
}

function pinKey(clientId) {
  return new Request('pin/' + encodeURIComponent(clientId));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    await caches.delete(CACHE);
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(Object.entries(FILES).map(async ([name, digest]) => {
        const response = await fetch(name, { cache: 'no-cache' });
        if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
        const got = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
        if (got !== digest) throw new Error(`${name} is not the one of version ${VERSION}`);
        await cache.put(name, response);
      }));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    await tidy();
    await self.clients.claim();
  })());
});

// Deletes the pins of pages gone and the caches of versions no page is on.
async function tidy() {
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true, type: 'all' }))
    .map((client) => client.id));
  const store = await caches.open(PINS);
  const kept = new Set([VERSION]);
  const now = Date.now();
  for (const key of await store.keys()) {
    const id = decodeURIComponent(new URL(key.url).pathname.split('/').pop());
    const response = await store.match(key);
    const pin = response ? await response.json().catch(() => null) : null;
    if (pin && open.has(id)) {
      kept.add(pin.version);
      if (!pin.seen) await store.put(key, pinResponse({ ...pin, seen: true }));
    } else if (pin && !pin.seen && now - pin.time < PIN_GRACE_MS) {
      kept.add(pin.version);
    } else {
      pins.delete(id);
      await store.delete(key);
    }
  }
  for (const name of await caches.keys()) {
    if (name.startsWith(CACHE_PREFIX) && !kept.has(name.slice(CACHE_PREFIX.length))) {
      await caches.delete(name);
    }
  }
}

async function pin(clientId, version) {
  if (!clientId) return;
  pins.set(clientId, version);
  const store = await caches.open(PINS);
  await store.put(pinKey(clientId), pinResponse({ version, time: Date.now(), seen: false }));
}

// The version a page is on: its pin (made by this worker or the one before),
// else this worker's own.
async function versionOf(clientId) {
  if (!clientId) return VERSION;
  if (pins.has(clientId)) return pins.get(clientId);
  const response = await (await caches.open(PINS)).match(pinKey(clientId));
  const pinned = response ? await response.json().catch(() => null) : null;
  const version = pinned && (await caches.has(CACHE_PREFIX + pinned.version)) ? pinned.version : VERSION;
  pins.set(clientId, version);
  return version;
}

async function answer(event, name) {
  const navigation = event.request.mode === 'navigate';
  const version = navigation ? VERSION : await versionOf(event.clientId);
  const response = await caches.match(name, { cacheName: CACHE_PREFIX + version });
  if (navigation) {
    event.waitUntil(pin(event.resultingClientId, version).then(tidy));
  } else if (name === 'hopjig.wasm') {
    // The last file a page loads: a page that was reloaded is gone by now.
    event.waitUntil(tidy());
  }
  // A file not in the cache (storage cleared under the worker) comes from
  // the network.
  return response || fetch(event.request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && name === '') name = 'index.html';
  // Anything else goes to the network as it would without the worker.
  if (!Object.hasOwn(FILES, name)) return;
  event.respondWith(answer(event, name));
});

// For the page and its tests: this worker's version.
self.addEventListener('message', (event) => {
  if (event.data === 'version' && event.ports[0]) event.ports[0].postMessage(VERSION);
});
