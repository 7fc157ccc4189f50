// The web page's data files through the browser's lifecycle: two tabs of
// one profile, where only one holds the files and the other takes the game
// over, and no tab writes older files over newer ones; a page hidden and then
// killed with its browser, which must resume at the last move.
//
//   node tests/web/page_lifecycle_test.mjs PAGE_FOLDER
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { serveFolder } from '../../tools/web/serve.mjs';
import { findChromium, launchChromium } from './browser.mjs';
import {
  answerNewGameQuestions, answerResumedQuestions, boardGeometry, moveNumber, passTitle, stepForward,
  turnLine, typeMove, waitWhitePrompt,
} from './game.mjs';
import { pressUntil, screenLines, waitScreen } from './screen.mjs';

const folder = process.argv[2];
const geometry = boardGeometry(4, 4);
const VIEWPORT = { width: 1000, height: 700 };

let chromium = null;
let server = null;
let profile = null;
const runs = [];

async function launch() {
  const run = await launchChromium(chromium, 'hopjig-web-lifecycle-', profile);
  runs.push(run);
  return run;
}

async function openGame(browser) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await page.setViewport(VIEWPORT);
  await page.goto(server.url, { waitUntil: 'load' });
  return page;
}

// The board's rows of the screen text.
function boardRows(lines) {
  return lines.slice(geometry.firstRow - 1, geometry.lastRow);
}

// The data files as the origin's storage holds them (read from any page of
// the origin): name -> text, or null when missing.
async function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.open('/hopjig');
    request.onerror = () => resolve({});
    request.onsuccess = () => {
      const db = request.result;
      const files = {};
      try {
        // Emscripten's IDBFS keeps a file as an entry of FILE_DATA under its path.
        const store = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA');
        for (const name of ['HOPJIG.SCR', 'HOPJIG.TMP', 'HOPJIG.SET']) {
          const entry = store.get(`/hopjig/${name}`);
          entry.onsuccess = () => {
            files[name] = entry.result ? String.fromCharCode(...entry.result.contents) : null;
          };
        }
        store.transaction.oncomplete = () => {
          db.close();
          resolve(files);
        };
      } catch {
        db.close();
        resolve({});
      }
    };
  }));
}

async function waitNotice(page, pattern) {
  await page.waitForFunction(
    (source) => {
      const notice = document.getElementById('notice');
      return getComputedStyle(notice).display !== 'none' && new RegExp(source).test(notice.textContent);
    },
    { polling: 50, timeout: 20000 },
    pattern.source,
  ).catch(async (error) => {
    const text = await page.$eval('#notice', (notice) => notice.textContent).catch(() => '?');
    throw new Error(`the page did not say ${pattern}, but ${JSON.stringify(text)}: ${error.message}`);
  });
}

// Polls the storage through `page` until `holds(files)`; returns the files.
async function waitStored(page, holds, what) {
  for (let i = 0; ; ++i) {
    const files = await storedFiles(page);
    if (holds(files)) return files;
    if (i === 200) throw new Error(`the storage never held ${what}: ${JSON.stringify(files)}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

describe('the web page through the browser\'s lifecycle', { concurrency: false }, () => {
  before(async () => {
    assert.ok(folder, 'usage: page_lifecycle_test.mjs PAGE_FOLDER');
    chromium = findChromium();
    assert.ok(chromium, 'chromium is on the PATH (Debian package chromium)');
    server = await serveFolder(folder, 0);
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'hopjig-web-profile-'));
  });

  after(async () => {
    for (const run of runs) await run.close().catch(() => {});
    if (server) server.server.close();
    if (profile) fs.rmSync(profile, { recursive: true, force: true });
  });

  it('lets one tab at a time hold the files, the other take over, and keeps the newest', async () => {
    const run = await launch();
    const first = await openGame(run.browser);
    await passTitle(first);
    await answerNewGameQuestions(first, geometry.rows, geometry.cols);
    let lines = await waitWhitePrompt(first, geometry);
    await typeMove(first, geometry, stepForward(lines, geometry));
    lines = await waitWhitePrompt(first, geometry, moveNumber(lines));
    const playing = { turn: turnLine(lines), board: boardRows(lines) };

    // A second tab: the game is open in the first, which it says, and
    // nothing of it starts.
    const second = await openGame(run.browser);
    await waitNotice(second, /HOPJIG is open in another tab/);
    assert.equal((await screenLines(second)).join('').trim(), '', 'no game in the second tab');
    // Taken over: the first saves and stops, and says so; the second plays
    // the game from where the first left it.
    await second.click('#notice button');
    await waitNotice(first, /taken over by another tab: this one has saved the game and stopped/);
    await passTitle(second);
    await answerResumedQuestions(second);
    lines = await waitWhitePrompt(second, geometry);
    assert.equal(turnLine(lines), playing.turn);
    assert.deepEqual(boardRows(lines), playing.board);
    // The second finishes the game: the tally rises, the saved game goes.
    await pressUntil(second, 'r', [[geometry.firstRow - 1, 29, 'RESIGN (Y/N)? ']]);
    await pressUntil(second, 'y', [[geometry.firstRow - 1, 29, 'ARE YOU SURE (Y/N)? ']]);
    await pressUntil(second, 'y', [[0, 0, 'PRESS ANY KEY FOR NEXT GAME']]);
    const tally = (files) => files['HOPJIG.SCR'] && files['HOPJIG.SCR'].trim().split(/\s+/).join(' ');
    await waitStored(second, (files) => tally(files) === '0 0 1' && files['HOPJIG.TMP'] === null,
                     'the tally 0 0 1 without a saved game');
    // The first tab, hidden and then closed with its old copy of the files,
    // writes none of them.
    await second.bringToFront();
    await first.close({ runBeforeUnload: false });
    await new Promise((resolve) => setTimeout(resolve, 500));
    const kept = await storedFiles(second);
    assert.equal(tally(kept), '0 0 1', 'the newest tally');
    assert.equal(kept['HOPJIG.TMP'], null, 'the finished game stays deleted');
    await second.close();
    await run.close();
    runs.pop();
  });

  it('saves the game when the page is hidden, and resumes it after the browser is killed', async () => {
    let run = await launch();
    const page = await openGame(run.browser);
    await passTitle(page);
    await answerNewGameQuestions(page, geometry.rows, geometry.cols);
    let lines = await waitWhitePrompt(page, geometry);
    await typeMove(page, geometry, stepForward(lines, geometry));
    // WHITE's move, BLACK's answer, WHITE to move again: the last move.
    lines = await waitWhitePrompt(page, geometry, moveNumber(lines));
    const last = { turn: turnLine(lines), board: boardRows(lines) };

    // Another tab comes to the front: the game's page is hidden.
    const other = await run.browser.newPage();
    await other.goto(server.url + 'hopjig.png');
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden', { polling: 50, timeout: 10000 });
    // The save reaches the storage, seen from the other tab of the origin.
    await waitStored(other, (files) => files['HOPJIG.TMP'] && files['HOPJIG.SET'], 'the saved game');
    // Killed, as a phone ends a background tab's browser: no page is closed.
    const process = run.browser.process();
    const exited = new Promise((resolve) => process.once('exit', resolve));
    process.kill('SIGKILL');
    await exited;
    runs.pop();

    run = await launch();
    const again = await openGame(run.browser);
    await passTitle(again);
    await answerResumedQuestions(again);
    lines = await waitWhitePrompt(again, geometry);
    assert.equal(turnLine(lines), last.turn, 'the turn line');
    assert.deepEqual(boardRows(lines), last.board, 'the board');
    await run.close();
    runs.pop();
  });
});
