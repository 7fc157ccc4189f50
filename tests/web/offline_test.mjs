// The page as an installed app: its manifest read, its service worker
// active; then with the server stopped the page loads again and plays; and a
// new build served on the same address is taken whole at the next load.
//   node offline_test.mjs PAGE_FOLDER
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { serveFolder } from '../../tools/web/serve.mjs';
import { findChromium, launchChromium } from './browser.mjs';
import { passTitle } from './game.mjs';
import { waitScreen } from './screen.mjs';

const pageFolder = process.argv[2];
const TITLE = [[0, 0, 'PRESS SPACE BAR TO BEGIN-']];

// A copy of the page that the test can change into a "new build".
const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'hopjig-offline-page-'));
fs.cpSync(pageFolder, copy, { recursive: true });

// The same page, rebuilt: a mark in index.html and in hopjig.js, a custom
// section of WebAssembly (ignored by the browser) at the end of hopjig.wasm,
// and a service worker of another build.
function makeNewBuild() {
  const index = path.join(copy, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<head>', '<head>\n<meta name="hopjig-test-build" content="2">'));
  fs.appendFileSync(path.join(copy, 'hopjig.js'), '\nself.hopjigTestBuild = 2;\n');
  const name = Buffer.from('hopjig-test-build');
  const payload = Buffer.concat([Buffer.from([name.length]), name, Buffer.from('2')]);
  fs.appendFileSync(path.join(copy, 'hopjig.wasm'), Buffer.concat([Buffer.from([0, payload.length]), payload]));
  const worker = path.join(copy, 'sw.js');
  const text = fs.readFileSync(worker, 'utf8');
  assert.match(text, /const BUILD = '[0-9a-f]+';/);
  fs.writeFileSync(worker, text.replace(/const BUILD = '([0-9a-f]+)';/, "const BUILD = '$1-2';"));
  return fs.statSync(path.join(copy, 'hopjig.wasm')).size;
}

async function workerState(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return {
      active: registration?.active?.state ?? null,
      waiting: registration?.waiting?.state ?? null,
      controlled: navigator.serviceWorker.controller !== null,
      caches: await caches.keys(),
    };
  });
}

async function waitFor(what, check, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

describe('the page as an app that plays offline', { timeout: 240000 }, () => {
  let run = null;
  let page = null;
  let server = null;
  let port = 0;

  before(async () => {
    const chromium = findChromium();
    assert.ok(chromium, 'Chromium is missing (make web-test-deps installs it)');
    run = await launchChromium(chromium, 'hopjig-offline-');
    server = await serveFolder(copy, 0);
    port = server.server.address().port;
    page = await run.browser.newPage();
  });

  after(async () => {
    if (server) server.server.close();
    if (run) await run.close();
    fs.rmSync(copy, { recursive: true, force: true });
  });

  it('reads the manifest and activates the service worker at the first visit', async () => {
    await page.goto(server.url);
    await waitScreen(page, TITLE);
    const session = await page.createCDPSession();
    const manifest = await session.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.name, 'HOPJIG');
    assert.equal(parsed.display, 'standalone');
    const state = await waitFor('the service worker', async () => {
      const s = await workerState(page);
      return s.active === 'activated' && s.caches.length === 1 && s;
    });
    assert.match(state.caches[0], /^hopjig-[0-9a-f]+$/);
  });

  it('loads and plays with the server stopped', async () => {
    await new Promise((resolve) => server.server.close(resolve));
    server = null;
    await page.reload();
    await waitScreen(page, TITLE);
    assert.equal((await workerState(page)).controlled, true);
    await passTitle(page);
    await waitScreen(page, [[0, 0, 'NO. OF BOARD ROWS (4,5,6)?']]);
  });

  it('takes a new build whole at the next load', async () => {
    const before = (await workerState(page)).caches[0];
    const wasmSize = makeNewBuild();
    server = await serveFolder(copy, port);
    // This load is still the old build; the new one installs beside it.
    await page.reload();
    await waitScreen(page, TITLE);
    assert.equal(await page.evaluate(() => self.hopjigTestBuild ?? null), null);
    await waitFor('the new build waiting', async () => (await workerState(page)).waiting === 'installed');
    // The next load: all of it from the new build.
    await page.reload();
    await waitFor('the new build', () =>
      page.evaluate(() => document.querySelector('meta[name="hopjig-test-build"]') !== null).catch(() => false));
    await waitScreen(page, TITLE);
    assert.equal(await page.evaluate(() => self.hopjigTestBuild), 2);
    const state = await waitFor('the old build gone', async () => {
      const s = await workerState(page);
      return s.caches.length === 1 && s.caches[0] !== before && s;
    });
    assert.equal(state.caches[0], `${before}-2`);
    const cachedWasm = await page.evaluate(async (name) => {
      const response = await (await caches.open(name)).match('hopjig.wasm');
      return (await response.arrayBuffer()).byteLength;
    }, state.caches[0]);
    assert.equal(cachedWasm, wasmSize);
  });
});
