// The web page on the devices and in the browsers players bring: screen
// zooms (device pixel ratios) where every dot must stay a whole number of
// device pixels; the loading line and what the page says when it cannot
// start (a file missing on the server, no WebAssembly, no JavaScript, opened
// from disk) or cannot keep its files (storage blocked or full).
//
//   node tests/web/page_devices_test.mjs PAGE_FOLDER [--screenshots FOLDER]
//
// --screenshots keeps the screenshots the test looked at.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, it } from 'node:test';

import { serveFolder } from '../../tools/web/serve.mjs';
import { findChromium, launchChromium } from './browser.mjs';
import { decodePng } from './png.mjs';
import { pressUntil, waitScreen } from './screen.mjs';

const options = { page: null, screenshots: null };
for (let i = 2; i < process.argv.length; ++i) {
  if (process.argv[i] === '--screenshots') options.screenshots = process.argv[++i];
  else options.page = process.argv[i];
}

let chromiumRun = null;
let browser = null;
let server = null;
let variants = null;

// The page's folder served as a web server would, and beside it the same
// page with a file missing (/no-wasm/, /no-js/), with hopjig.wasm held back
// halfway until `release()` (/slow/), and inside a sandboxed frame that the
// browser gives no storage (/framed.html, the page from /cors/, which lets
// the frame's opaque origin fetch hopjig.wasm).
async function serveVariants(folder) {
  let release = null;
  const released = new Promise((resolve) => {
    release = resolve;
  });
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
                  '.wasm': 'application/wasm', '.png': 'image/png' };
  const server = http.createServer(async (request, response) => {
    const url = new URL(request.url, 'http://localhost');
    if (url.pathname === '/framed.html') {
      response.writeHead(200, { 'Content-Type': types['.html'] });
      response.end('<!DOCTYPE html><iframe sandbox="allow-scripts" src="/cors/index.html" ' +
                   'width="800" height="500"></iframe>');
      return;
    }
    const [, variant, rest] = /^\/(no-wasm|no-js|slow|cors)(\/.*)$/.exec(url.pathname) || [null, '', url.pathname];
    const name = rest.endsWith('/') ? 'index.html' : path.basename(rest);
    const missing = (variant === 'no-wasm' && name === 'hopjig.wasm') ||
                    (variant === 'no-js' && name === 'hopjig.js');
    let data;
    try {
      data = missing ? null : fs.readFileSync(path.join(folder, name));
    } catch {
      data = null;
    }
    if (!data) {
      response.writeHead(404, 'Not Found').end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream',
                              'Content-Length': data.length, 'Cache-Control': 'no-cache',
                              ...(variant === 'cors' ? { 'Access-Control-Allow-Origin': '*' } : {}) });
    if (variant === 'slow' && name === 'hopjig.wasm') {
      response.write(data.subarray(0, data.length >> 1));
      await released;
    }
    response.end(variant === 'slow' && name === 'hopjig.wasm' ? data.subarray(data.length >> 1) : data);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/`, release };
}

// Waits until the page's loading line reads `pattern`; returns its text.
async function waitStatus(page, pattern, failed = true) {
  const handle = await page.waitForFunction(
    (source, failed) => {
      const status = document.getElementById('status');
      if (!status || !new RegExp(source).test(status.textContent) ||
          status.classList.contains('failed') !== failed) {
        return false;
      }
      // In sight: nothing covers its middle.
      const box = status.getBoundingClientRect();
      const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      return status.contains(top) && status.textContent;
    },
    { polling: 50, timeout: 20000 },
    pattern.source,
    failed,
  ).catch(async (error) => {
    const text = await page.evaluate(() => document.body.innerText).catch(() => '?');
    throw new Error(`the page did not say ${pattern}: ${JSON.stringify(text)} (${error.message})`);
  });
  const text = await handle.jsonValue();
  await handle.dispose();
  return text;
}

async function keepScreenshot(name, bytes) {
  if (!options.screenshots) return;
  fs.mkdirSync(options.screenshots, { recursive: true });
  fs.writeFileSync(path.join(options.screenshots, name), bytes);
}

describe('the web page on players\' devices', { concurrency: false }, () => {
  before(async () => {
    assert.ok(options.page, 'usage: page_devices_test.mjs PAGE_FOLDER [--screenshots FOLDER]');
    const chromium = findChromium();
    assert.ok(chromium, 'chromium is on the PATH (Debian package chromium)');
    server = await serveFolder(options.page, 0);
    variants = await serveVariants(options.page);
    chromiumRun = await launchChromium(chromium, 'hopjig-web-devices-');
    browser = chromiumRun.browser;
  });

  after(async () => {
    if (chromiumRun) await chromiumRun.close();
    if (server) server.server.close();
    if (variants) {
      variants.release();
      variants.server.close();
    }
  });

  it('shows every dot as a whole number of device pixels at screen zooms 1 to 3', async () => {
    const page = await browser.newPage();
    // A screen of 1920 x 1200 device pixels: zoomed in, the page has fewer
    // CSS pixels on it, each of more device pixels.
    const device = { width: 1920, height: 1200 };
    const zoomed = (ratio) => ({ width: Math.round(device.width / ratio),
                                 height: Math.round(device.height / ratio), deviceScaleFactor: ratio });
    await page.setViewport(zoomed(1));
    await page.goto(server.url, { waitUntil: 'load' });
    await waitScreen(page, [[0, 0, 'PRESS SPACE BAR TO BEGIN-']]);
    for (const ratio of [1, 1.25, 1.5, 2, 3]) {
      // The zoom changes under the page, which must fit the picture anew.
      await page.setViewport(zoomed(ratio));
      const handle = await page.waitForFunction(
        (ratio) => {
          if (window.devicePixelRatio !== ratio) return false;
          const picture = Module.hopjigPage.pictureSize();
          const box = document.getElementById('screen').getBoundingClientRect();
          const shown = box.width * ratio;
          const room = (innerHeight - document.getElementById('keys').offsetHeight) * ratio;
          return Math.abs(shown - picture.width * picture.scale) < 0.1 &&
                 { left: box.left * ratio, top: box.top * ratio, room, ...picture };
        },
        { polling: 50, timeout: 10000 },
        ratio,
      ).catch((error) => {
        throw new Error(`the picture was not fitted anew at a ratio of ${ratio}: ${error.message}`);
      });
      const fit = await handle.jsonValue();
      await handle.dispose();
      const { scale } = fit;
      // The largest whole size that fits.
      assert.ok(fit.width * scale <= device.width && fit.height * scale <= fit.room + 0.5 &&
                (fit.width * (scale + 1) > device.width || fit.height * (scale + 1) > fit.room),
                `${scale} device pixels a dot at ${ratio} is the largest that fits`);
      const bytes = await page.screenshot({ type: 'png', captureBeyondViewport: false });
      await keepScreenshot(`zoom-${ratio}.png`, bytes);
      const shot = decodePng(Buffer.from(bytes));
      assert.equal(shot.width, Math.round(zoomed(ratio).width * ratio), 'the screenshot is in device pixels');
      // The canvas starts on a device pixel, and each dot there is a square
      // of scale x scale device pixels of one colour.
      const left = Math.round(fit.left);
      const top = Math.round(fit.top);
      assert.ok(Math.abs(fit.left - left) < 0.05 && Math.abs(fit.top - top) < 0.05,
                `the canvas starts on a whole device pixel (${fit.left}, ${fit.top}) at ${ratio}`);
      const mixed = [];
      const colours = new Set();
      for (let y = 0; y < fit.height; ++y) {
        for (let x = 0; x < fit.width; ++x) {
          const colour = shot.pixel(left + x * scale, top + y * scale);
          colours.add(colour);
          let uniform = true;
          for (let dy = 0; dy < scale && uniform; ++dy) {
            for (let dx = 0; dx < scale; ++dx) {
              if (shot.pixel(left + x * scale + dx, top + y * scale + dy) !== colour) {
                uniform = false;
                break;
              }
            }
          }
          if (!uniform) mixed.push(`(${x},${y})`);
        }
      }
      assert.deepEqual(mixed.slice(0, 8), [],
                       `${mixed.length} dots not whole squares of ${scale} device pixels at ${ratio}`);
      // Sharp edges: only the few colours of the screen, no blends between.
      assert.ok(colours.size <= 16, `${colours.size} colours in the picture at ${ratio}`);
    }
    await page.close();
  });

  it('shows a loading line with its progress, then the game', async () => {
    const page = await browser.newPage();
    await page.goto(variants.url + 'slow/', { waitUntil: 'domcontentloaded' });
    // Half of hopjig.wasm has come: the line says so, and nothing more comes
    // until the test lets the rest go.
    const text = await waitStatus(page, /Loading HOPJIG\u2026 (4\d|50) %/, false);
    assert.match(text, /%$/);
    variants.release();
    await waitScreen(page, [[0, 0, 'PRESS SPACE BAR TO BEGIN-']]);
    assert.equal(await page.$eval('#status', (status) => getComputedStyle(status).display), 'none');
    await page.close();
  });

  it('says why the game cannot start and what to do', async () => {
    const cases = [
      { name: 'hopjig.wasm missing', url: variants.url + 'no-wasm/',
        says: /could not load hopjig\.wasm from the server \(404 Not Found\).*make web.*make serve-web/ },
      { name: 'hopjig.js missing', url: variants.url + 'no-js/',
        says: /could not load hopjig\.js from the server.*make web.*make serve-web/ },
      { name: 'no WebAssembly', url: variants.url, noWasm: true,
        says: /cannot run WebAssembly, which HOPJIG needs/ },
      { name: 'opened from disk', url: pathToFileURL(path.resolve(options.page, 'index.html')).href,
        says: /opened from disk.*make serve-web/ },
    ];
    for (const one of cases) {
      const page = await browser.newPage();
      if (one.noWasm) await page.evaluateOnNewDocument(() => delete window.WebAssembly);
      await page.goto(one.url, { waitUntil: 'load' });
      const text = await waitStatus(page, one.says).catch((error) => {
        throw new Error(`${one.name}: ${error.message}`);
      });
      assert.ok(text.length < 400, `${one.name}: a short message`);
      if (one.name === 'hopjig.wasm missing') await keepScreenshot('no-wasm.png', await page.screenshot());
      await page.close();
    }
    // Without JavaScript only the page's own text can speak.
    const page = await browser.newPage();
    await page.setJavaScriptEnabled(false);
    await page.goto(server.url, { waitUntil: 'load' });
    const shown = await page.$eval('body', (body) => body.innerText);
    assert.match(shown, /HOPJIG needs JavaScript: allow it for this page/);
    await page.close();
  });

  it('says once that nothing can be kept where the browser gives the page no storage', async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 900, height: 600 });
    await page.goto(variants.url + 'framed.html', { waitUntil: 'load' });
    const frame = await (await page.waitForSelector('iframe')).contentFrame();
    await frame.waitForFunction(
      () => /keeps no data for this page: the game, the tally and the settings cannot be kept/.test(
        document.getElementById('warning').textContent) &&
        getComputedStyle(document.getElementById('warning')).display !== 'none',
      { polling: 50, timeout: 20000 },
    );
    // The game plays all the same.
    await waitScreen(frame, [[0, 0, 'PRESS SPACE BAR TO BEGIN-']]);
    await keepScreenshot('storage-blocked.png', await page.screenshot());
    await page.close();
  });

  it('says once that nothing can be kept when the storage is full', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(server.url, { waitUntil: 'load' });
    await waitScreen(page, [[0, 0, 'PRESS SPACE BAR TO BEGIN-']]);
    // The origin's storage is held to a byte from now on.
    const session = await page.createCDPSession();
    await session.send('Storage.overrideQuotaForOrigin', { origin: server.url.replace(/\/$/, ''), quotaSize: 1 });
    await pressUntil(page, 'Space', [[25, 1, 'F1=QUIT ']]);
    // QUIT writes the settings and the tally, which the storage refuses.
    await page.keyboard.press('F1');
    await waitScreen(page, [[12, 37, 'QUIT?']]);
    await pressUntil(page, 'y', [[12, 37, 'QUIT?', 'gone']]);
    const warned = await page.waitForFunction(
      () => getComputedStyle(document.getElementById('warning')).display !== 'none' &&
            document.getElementById('warning').textContent,
      { polling: 50, timeout: 20000 },
    );
    assert.match(await warned.jsonValue(), /storage for this page is full: the game, the tally and the settings cannot be kept/);
    assert.equal(await page.$$eval('#warning button', (buttons) => buttons.length), 1, 'said once');
    await context.close();
  });
});
