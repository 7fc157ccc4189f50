// The web page on the devices and in the browsers players bring: screen
// zooms (device pixel ratios) where every dot must stay a whole number of
// device pixels.
//
//   node tests/web/page_devices_test.mjs PAGE_FOLDER [--screenshots FOLDER]
//
// --screenshots keeps the screenshots the test looked at.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { serveFolder } from '../../tools/web/serve.mjs';
import { findChromium, launchChromium } from './browser.mjs';
import { decodePng } from './png.mjs';
import { waitScreen } from './screen.mjs';

const options = { page: null, screenshots: null };
for (let i = 2; i < process.argv.length; ++i) {
  if (process.argv[i] === '--screenshots') options.screenshots = process.argv[++i];
  else options.page = process.argv[i];
}

let chromiumRun = null;
let browser = null;
let server = null;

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
    chromiumRun = await launchChromium(chromium, 'hopjig-web-devices-');
    browser = chromiumRun.browser;
  });

  after(async () => {
    if (chromiumRun) await chromiumRun.close();
    if (server) server.server.close();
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
});
