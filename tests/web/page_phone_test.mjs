// The web page on a phone, played by touch alone: a portrait viewport of
// 390 x 844 CSS pixels at 3 device pixels each, with touch, and the same
// phone on its side (844 x 390). Every key the game reads has a button a
// finger can hit, in sight and off the picture; a tap passes the title and
// turns the help's pages; the questions are answered by their buttons (the
// board's size, the rule options, the level), the pause time is changed, a
// move is entered by the digit buttons and one by taps on the board, a game
// is resigned to its end screen, and the next game's questions are answered
// on the phone on its side.
//
//   node tests/web/page_phone_test.mjs PAGE_FOLDER [--browser firefox] [--screenshots FOLDER]
//
// --screenshots keeps the screenshots of both orientations.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { serveFolder } from '../../tools/web/serve.mjs';
import { browserName, launchBrowser } from './browser.mjs';
import {
  boardGeometry, moveNumber, PROMPT, readBoard, shownMove, stepForward, waitWhitePrompt, WHITE_PIECE,
} from './game.mjs';
import { waitScreen } from './screen.mjs';

const options = { page: null, screenshots: null };
for (let i = 2; i < process.argv.length; ++i) {
  if (process.argv[i] === '--screenshots') options.screenshots = process.argv[++i];
  else if (process.argv[i] === '--browser') ++i;
  else options.page = process.argv[i];
}
const browserKind = browserName();

const PORTRAIT = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const LANDSCAPE = { ...PORTRAIT, width: 844, height: 390, isLandscape: true };

// Every key a question or a command of the game reads, by its button.
const NEEDED = ['Escape', 'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'y', 'n', 'r',
                'd', 'x', '!', ' ', 'Enter', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
                'ArrowUp', 'ArrowDown'];

let run = null;
let server = null;

// Where a finger taps for a text cell: its middle, through the canvas's place
// and scale on the page (cells of 9 x 16 dots inside a border of 16).
async function cellOnPage(page, row, col) {
  const box = await page.$eval('#screen', (canvas) => {
    const rect = canvas.getBoundingClientRect();
    const picture = Module.hopjigPage.pictureSize();
    return { left: rect.left, top: rect.top, scale: rect.width / picture.width };
  });
  return { x: box.left + (16 + (col - 1) * 9 + 4.5) * box.scale,
           y: box.top + (16 + (row - 1) * 16 + 8) * box.scale };
}

const key = (name) => `#keys button[data-key="${name}"]`;

async function tap(page, target) {
  if (typeof target === 'string') {
    await page.tap(target);
  } else {
    const point = await cellOnPage(page, target[0], target[1]);
    await page.touchscreen.tap(point.x, point.y);
  }
}

// Taps `target` (a text cell [row, col] or an on-screen key's selector) until
// the screen shows `conditions`: a question drops what came before it was
// ready.
async function tapUntil(page, target, conditions) {
  for (let i = 1; ; ++i) {
    await tap(page, target);
    try {
      return await waitScreen(page, conditions, 1500);
    } catch (error) {
      if (i === 10) throw error;
    }
  }
}

// A question at `row` answered by a button: returns once it is gone.
async function answer(page, row, question, button) {
  await waitScreen(page, [[row, 1, question]]);
  await tapUntil(page, key(button), [[row, 1, question, 'gone']]);
}

// Each button the game needs: at least 44 x 44 CSS pixels, inside the
// viewport, and the one thing at its middle (not under the picture or
// another button); none covers the picture.
async function checkButtons(page, viewport, orientation) {
  const found = await page.$$eval('#keys button', (buttons) => {
    const canvas = document.getElementById('screen').getBoundingClientRect();
    return buttons.map((button) => {
      const box = button.getBoundingClientRect();
      const middle = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      const overlaps = box.right > canvas.left && box.left < canvas.right &&
                       box.bottom > canvas.top && box.top < canvas.bottom;
      return { key: button.dataset.key, left: box.left, top: box.top, right: box.right,
               bottom: box.bottom, width: box.width, height: box.height,
               hit: middle === button || button.contains(middle), overlaps };
    });
  });
  for (const needed of NEEDED) {
    const one = found.find((button) => button.key === needed);
    const what = `${orientation}: the button for ${JSON.stringify(needed)} ${JSON.stringify(one)}`;
    assert.ok(one && one.width >= 44 && one.height >= 44, `${what} is large enough for a finger`);
    assert.ok(one.left >= 0 && one.top >= 0 && one.right <= viewport.width + 0.5 &&
              one.bottom <= viewport.height + 0.5, `${what} is in sight`);
    assert.ok(one.hit && !one.overlaps, `${what} is free to tap`);
  }
}

async function keepScreenshot(page, name) {
  if (!options.screenshots) return;
  fs.mkdirSync(options.screenshots, { recursive: true });
  fs.writeFileSync(path.join(options.screenshots, `${browserKind}-${name}`), await page.screenshot());
}

describe(`the web page on a phone, by touch alone, in ${browserKind}`, { concurrency: false }, () => {
  before(async () => {
    assert.ok(options.page, 'usage: page_phone_test.mjs PAGE_FOLDER [--browser firefox] [--screenshots FOLDER]');
    server = await serveFolder(options.page, 0);
    run = await launchBrowser(browserKind, 'hopjig-web-phone-', { touch: true });
  });

  after(async () => {
    if (run) await run.close();
    if (server) server.server.close();
  });

  it('answers every question, plays, turns the help\'s pages, upright and on its side', async () => {
    const page = await run.browser.newPage();
    await page.setViewport(PORTRAIT);
    await page.goto(server.url, { waitUntil: 'load' });
    assert.ok(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), 'a coarse pointer');
    await checkButtons(page, PORTRAIT, 'upright');
    // A tap passes the title.
    await waitScreen(page, [[0, 0, 'PRESS SPACE BAR TO BEGIN-']]);
    await tapUntil(page, [10, 40], [[25, 1, 'F1=QUIT ']]);
    // The rows by tapping their digit in the question, the columns by a
    // digit button.
    const rowsQuestion = 'NO. OF BOARD ROWS (4,5,6)? ';
    const lines = await waitScreen(page, [[5, 1, rowsQuestion]]);
    await tapUntil(page, [5, lines[4].indexOf('5', 10) + 1], [[5, 1, rowsQuestion, 'gone']]);
    const colsQuestion = 'NO. OF BOARD COLS (4,5,6,7,8)? ';
    await answer(page, 6, colsQuestion, '6');
    for (const question of ['HOP JIG TWO (Y/N)? ', 'ROOK OPTION (Y/N)? ', 'QUEEN OPTION (Y/N)? ',
                            'ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ']) {
      await answer(page, 4, question, 'n');
    }
    await answer(page, 1, 'DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ', '2');
    await waitScreen(page, [[25, 46, 'F7/F8=LEVEL (2)']]);
    const geometry = boardGeometry(5, 6);
    const whiteLine = geometry.firstRow - 1;
    let shown = await waitWhitePrompt(page, geometry);
    assert.deepEqual(readBoard(shown, geometry)[0], Array(6).fill(WHITE_PIECE), 'a board of 5 x 6');
    // The pause time, up and down.
    await tapUntil(page, key('ArrowUp'), [[23, 77, '1.1']]);
    await tapUntil(page, key('ArrowDown'), [[23, 77, '1.0']]);
    // A move by the digit buttons, each digit echoed before the next.
    let before = moveNumber(shown);
    const move = stepForward(shown, geometry);
    const digits = [...move.from, ...move.to].map(String);
    const echo = [digits[0], `${digits[0]},${digits[1]}`, `${digits[0]},${digits[1]}-${digits[2]}`];
    await tapUntil(page, key(digits[0]), [[whiteLine, 29, PROMPT + echo[0]]]);
    for (let i = 1; i < 3; ++i) {
      await page.tap(key(digits[i]));
      await waitScreen(page, [[whiteLine, 29, PROMPT + echo[i]]], 5000);
    }
    await page.tap(key(digits[3]));
    await waitScreen(page, [[whiteLine, 29, shownMove(move)]], 10000);
    // The next by taps on its squares, after the computer's reply.
    shown = await waitWhitePrompt(page, geometry, before);
    before = moveNumber(shown);
    const next = stepForward(shown, geometry);
    const square = ([d, c]) => [geometry.scrRow(d) + 1, geometry.scrCol(c) + 2];
    await tapUntil(page, square(next.from), [[whiteLine, 29, `${PROMPT}${next.from[0]},${next.from[1]}`]]);
    await tap(page, square(next.to));
    await waitScreen(page, [[whiteLine, 29, shownMove(next)]], 10000);
    await waitWhitePrompt(page, geometry, before);
    await keepScreenshot(page, 'phone-portrait.png');
    // The help: a tap turns its pages, Esc closes it.
    await tapUntil(page, key('F5'), [[1, 35, 'INSTRUCTIONS']]);
    const help = fs.readFileSync(new URL('../../data/HOPJIG.DOC', import.meta.url), 'latin1').split('\r\n');
    const line = (n) => (help[n] || '').slice(0, 80).trimEnd();
    await waitScreen(page, [[2, 1, line(0)]]);
    await tapUntil(page, [10, 40], [[2, 1, line(20)], [1, 35, 'INSTRUCTIONS']]);
    await tapUntil(page, key('Escape'), [[whiteLine, 29, PROMPT]]);
    // Resigned by buttons: the end of the game.
    await tapUntil(page, key('r'), [[whiteLine, 29, 'RESIGN (Y/N)? ']]);
    await tapUntil(page, key('y'), [[whiteLine, 29, 'ARE YOU SURE (Y/N)? ']]);
    await tapUntil(page, key('y'), [[22, 0, 'BLACK WINS GAME NUMBER 1'], [0, 0, 'PRESS ANY KEY FOR NEXT GAME']]);
    // On its side the keys stand beside a larger picture; a tap goes on,
    // and the next game's questions are answered there.
    const upright = await page.$eval('#screen', (canvas) => canvas.getBoundingClientRect().width);
    await page.setViewport(LANDSCAPE);
    await page.waitForFunction(() => innerWidth > innerHeight, { polling: 50, timeout: 10000 });
    await checkButtons(page, LANDSCAPE, 'on its side');
    const wide = await page.$eval('#screen', (canvas) => canvas.getBoundingClientRect().width);
    assert.ok(wide > upright * 1.2, `a larger picture on its side: ${wide} CSS pixels wide, ${upright} upright`);
    await tapUntil(page, [10, 40], [[5, 1, rowsQuestion]]);
    await answer(page, 5, rowsQuestion, '4');
    await answer(page, 6, colsQuestion, '8');
    await answer(page, 4, 'HOP JIG TWO (Y/N)? ', 'y');
    await answer(page, 4, 'ROOK OPTION (Y/N)? ', 'y');
    await answer(page, 3, 'CAPTURE OPTION (Y/N)? ', 'n');
    await answer(page, 4, 'ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ', 'y');
    await answer(page, 1, 'DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ', '3');
    await waitScreen(page, [[25, 46, 'F7/F8=LEVEL (3)'], [1, 69, 'HOPJIG TWO']]);
    await keepScreenshot(page, 'phone-landscape.png');
    await page.close();
  });
});
