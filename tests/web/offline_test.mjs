// The page as an installed app: its manifest read and its service worker
// active after the first visit; with the server stopped a reload still plays;
// a new build served (a copy of the page with a mark in each file and the
// service worker of that build) is taken at the next load, all files of it,
// while the page loaded before keeps its own.
//
//   node tests/web/offline_test.mjs PAGE_FOLDER [--browser chromium|firefox]
//
// The test prints the load figures: the title online and from the cache, the
// install of the service worker.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { serveFolder } from '../../tools/web/serve.mjs';
import { browserName, launchBrowser } from './browser.mjs';
import { pressUntil, waitScreen } from './screen.mjs';

const pageFolder = process.argv[2];
const browserKind = browserName();
const NEXT = 'next-build';
const figures = [];

// ---- The next build: every file marked, the worker's hashes and version anew ----

function sha256(bytes) {
  return crypto.createHash('sha256').update(bytes).digest('hex');
}

// A custom section at the end of a module is valid WebAssembly that changes
// nothing the module does; the page's copy of hopjig.wasm shows it.
function withCustomSection(wasm, name, payload) {
  const body = Buffer.concat([Buffer.from([name.length]), Buffer.from(name), Buffer.from(payload)]);
  assert.ok(body.length < 128);
  return Buffer.concat([wasm, Buffer.from([0, body.length]), body]);
}

// The service worker's version and its files as the build wrote them.
function readWorker(folder) {
  const text = fs.readFileSync(path.join(folder, 'service-worker.js'), 'utf8');
  const version = /const VERSION = '([0-9a-f]+)';/.exec(text);
  assert.ok(version, 'the service worker has its version');
  const files = {};
  for (const [, name, digest] of text.matchAll(/^ {2}"([^"]+)": "([0-9a-f]{64})",?$/gm)) files[name] = digest;
  return { text, version: version[1], files };
}

function makeNextBuild(folder) {
  const next = fs.mkdtempSync(path.join(os.tmpdir(), 'hopjig-next-build-'));
  const worker = readWorker(folder);
  let text = worker.text;
  for (const name of Object.keys(worker.files)) {
    let bytes = fs.readFileSync(path.join(folder, name));
    if (name === 'index.html') {
      bytes = Buffer.from(String(bytes).replace('<head>', `<head>\n<meta name="hopjig-build" content="${NEXT}">`));
    } else if (name === 'hopjig.js') {
      bytes = Buffer.concat([Buffer.from(`var hopjigBuild = '${NEXT}';\n`), bytes]);
    } else if (name === 'hopjig.wasm') {
      bytes = withCustomSection(bytes, 'hopjig-build', NEXT);
    }
    fs.writeFileSync(path.join(next, name), bytes);
    text = text.replace(worker.files[name], sha256(bytes));
  }
  const version = sha256(worker.version).slice(0, 16);
  text = text.replace(`const VERSION = '${worker.version}';`, `const VERSION = '${version}';`);
  fs.writeFileSync(path.join(next, 'service-worker.js'), text);
  return { folder: next, version, files: Object.keys(worker.files) };
}

// ---- In the page ----

// Which build each of the page's files shows: the one running (its document
// and its hopjig.js) and what the page's fetches get now (through its worker).
async function buildsOfPage(page, mark) {
  return page.evaluate(async (mark) => {
    const documentMark = document.querySelector('meta[name="hopjig-build"]');
    const fetched = async (name) => {
      const response = await fetch(name);
      return response.ok ? response.arrayBuffer() : null;
    };
    const html = new TextDecoder().decode(await fetched('index.html'));
    const wasm = await WebAssembly.compile(await fetched('hopjig.wasm'));
    const sections = WebAssembly.Module.customSections(wasm, 'hopjig-build');
    const script = new TextDecoder().decode(await fetched('hopjig.js'));
    const of = (marked) => (marked ? mark : 'first');
    return {
      document: of(documentMark && documentMark.content === mark),
      script: of(typeof hopjigBuild !== 'undefined' && hopjigBuild === mark),
      fetchedHtml: of(html.includes(`content="${mark}"`)),
      fetchedScript: of(script.startsWith(`var hopjigBuild = '${mark}'`)),
      fetchedWasm: of(sections.length === 1 && new TextDecoder().decode(sections[0]) === mark),
    };
  }, mark);
}

// Waits until the page's active service worker is of `version`, active and in
// control of the page, with nothing newer on its way.
async function waitWorker(page, version, timeout = 60000) {
  await page.waitForFunction(
    async (version) => {
      const registration = await navigator.serviceWorker.getRegistration();
      if (!registration || !registration.active || registration.installing || registration.waiting) return false;
      if (registration.active.state !== 'activated' || !navigator.serviceWorker.controller) return false;
      const channel = new MessageChannel();
      const answer = new Promise((resolve) => {
        channel.port1.onmessage = (event) => resolve(event.data);
        setTimeout(() => resolve(false), 2000);
      });
      registration.active.postMessage('version', [channel.port2]);
      return (await answer) === version;
    },
    { polling: 100, timeout },
    version,
  );
}

async function cacheNames(page) {
  return page.evaluate(() => caches.keys());
}

// Navigates (a reload, or the first visit) and waits for the title's text;
// returns the milliseconds from the navigation's start.
async function loadToTitle(page, navigate) {
  await navigate();
  const handle = await page.waitForFunction(
    () => {
      try {
        return Module.hopjigPage.screenText().includes('PRESS SPACE BAR TO BEGIN-') && performance.now();
      } catch {
        return false;
      }
    },
    { polling: 5, timeout: 30000 },
  );
  return Math.round(await handle.jsonValue());
}

// ---- The run ----

describe(`the page installed, offline and updated (${browserKind})`, { concurrency: false }, () => {
  let run = null;
  let server = null;
  let port = 0;
  let page = null;
  let first = null;
  let next = null;

  async function serve(folder) {
    server = await serveFolder(folder, port);
    port = server.server.address().port;
  }
  async function stopServing() {
    await new Promise((resolve) => {
      server.server.close(resolve);
      server.server.closeAllConnections();
    });
    server = null;
  }

  before(async () => {
    assert.ok(pageFolder, 'usage: offline_test.mjs PAGE_FOLDER [--browser chromium|firefox]');
    for (const name of ['index.html', 'hopjig.js', 'hopjig.wasm', 'hopjig.webmanifest', 'service-worker.js']) {
      assert.ok(fs.existsSync(path.join(pageFolder, name)),
                `the page has ${name} in ${pageFolder} (make web builds it)`);
    }
    first = readWorker(pageFolder);
    next = makeNextBuild(pageFolder);
    await serve(pageFolder);
    run = await launchBrowser(browserKind, 'hopjig-offline-');
    page = await run.browser.newPage();
    page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
    await page.setViewport({ width: 1000, height: 700 });
  });

  after(async () => {
    await run?.close();
    if (server) await stopServing();
    if (next) fs.rmSync(next.folder, { recursive: true, force: true });
    for (const line of figures) console.log(line);
  });

  it('has a manifest to install it by and a service worker that keeps every file', async () => {
    const origin = `http://127.0.0.1:${port}/`;
    const online = await loadToTitle(page, () => page.goto(origin, { waitUntil: 'load' }));
    figures.push(`${browserKind}: title ${online} ms after the navigation, first visit, online`);

    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const response = await fetch(link.href);
      const data = await response.json();
      // Each icon loads and has the size it says.
      const icons = [];
      for (const icon of data.icons) {
        const image = await createImageBitmap(await (await fetch(new URL(icon.src, link.href))).blob());
        icons.push({ sizes: icon.sizes, type: icon.type, loaded: `${image.width}x${image.height}` });
      }
      return { type: response.headers.get('Content-Type'), data, icons, url: link.href,
               themeColor: document.querySelector('meta[name="theme-color"]').content };
    });
    assert.match(manifest.type, /^application\/manifest\+json/);
    const { data } = manifest;
    assert.equal(data.name, 'HOPJIG');
    assert.equal(data.short_name, 'HOPJIG');
    assert.equal(data.display, 'standalone');
    assert.equal(new URL(data.start_url, manifest.url).href, origin, 'the app starts at the page');
    assert.equal(new URL(data.scope, manifest.url).href, origin);
    assert.equal(data.theme_color, manifest.themeColor);
    assert.match(data.background_color, /^#[0-9a-f]{6}$/);
    assert.ok(manifest.icons.length >= 1);
    for (const icon of manifest.icons) {
      assert.equal(icon.type, 'image/png');
      assert.equal(icon.loaded, icon.sizes, 'an icon of the size it says');
    }
    if (browserKind === 'chromium') {
      // The browser's own reading of the manifest.
      const session = await page.createCDPSession();
      const read = await session.send('Page.getAppManifest');
      assert.deepEqual(read.errors, [], 'the manifest parses without errors');
      assert.equal(read.url, manifest.url);
      assert.equal(JSON.parse(read.data).name, 'HOPJIG');
      if (read.manifest) assert.equal(read.manifest.name, 'HOPJIG');
      const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], 'Chromium can install the page as an app');
      await session.detach();
    }

    // The worker installs after the page has loaded, and takes the page over.
    const start = Date.now();
    await waitWorker(page, first.version);
    figures.push(`${browserKind}: service worker active ${Date.now() - start} ms after the title`);
    const names = await cacheNames(page);
    assert.ok(names.includes(`hopjig-page-${first.version}`), `the version's cache: ${names}`);
    assert.deepEqual(names.filter((name) => name.startsWith('hopjig-page-')), [`hopjig-page-${first.version}`]);
    const cached = await page.evaluate(async (version) => {
      const cache = await caches.open(`hopjig-page-${version}`);
      return (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1)).sort();
    }, first.version);
    assert.deepEqual(cached, Object.keys(first.files).sort(), 'every file of the page in the cache');
  });

  it('plays with the server stopped, from its cache', async () => {
    await stopServing();
    const offline = await loadToTitle(page, () => page.reload({ waitUntil: 'load' }));
    figures.push(`${browserKind}: title ${offline} ms after the navigation, server stopped`);
    await pressUntil(page, ' ', [[5, 1, 'NO. OF BOARD ROWS (4,5,6)? ']]);
    await pressUntil(page, '4', [[6, 1, 'NO. OF BOARD COLS (4,5,6,7,8)? ']]);
    assert.deepEqual(await buildsOfPage(page, NEXT),
                     { document: 'first', script: 'first', fetchedHtml: 'first', fetchedScript: 'first',
                       fetchedWasm: 'first' });
  });

  it('takes a new build at the next load, all of it, while the page before keeps its own', async () => {
    await serve(next.folder);
    // The load that finds the new build is still the old one, whole; the new
    // worker installs meanwhile and takes over.
    await loadToTitle(page, () => page.reload({ waitUntil: 'load' }));
    const start = Date.now();
    await waitWorker(page, next.version);
    figures.push(`${browserKind}: new build's worker active ${Date.now() - start} ms after the title`);
    assert.deepEqual(await buildsOfPage(page, NEXT),
                     { document: 'first', script: 'first', fetchedHtml: 'first', fetchedScript: 'first',
                       fetchedWasm: 'first' },
                     'the page loaded before the new build keeps getting its own files');

    const updated = await loadToTitle(page, () => page.reload({ waitUntil: 'load' }));
    figures.push(`${browserKind}: title ${updated} ms after the navigation, the new build from the cache`);
    assert.deepEqual(await buildsOfPage(page, NEXT),
                     { document: NEXT, script: NEXT, fetchedHtml: NEXT, fetchedScript: NEXT, fetchedWasm: NEXT },
                     'every file of the new build');
    await waitScreen(page, [[0, 0, 'PRESS SPACE BAR TO BEGIN-']]);
    // The old version's cache goes once no page is on it.
    await page.waitForFunction(
      async (version) => !(await caches.keys()).includes(`hopjig-page-${version}`),
      { polling: 100, timeout: 30000 },
      first.version,
    );
    // And the new build plays offline too.
    await stopServing();
    await loadToTitle(page, () => page.reload({ waitUntil: 'load' }));
    assert.equal((await buildsOfPage(page, NEXT)).script, NEXT);
    await pressUntil(page, ' ', [[5, 1, 'NO. OF BOARD ROWS (4,5,6)? ']]);
  });
});
