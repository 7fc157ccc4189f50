// The web page in a real browser: Debian's Chromium (or Firefox ESR with
// --browser firefox), headless, driven by
// puppeteer-core, loading the page from a local server. A player's road
// through it: the title, the questions, a move by keys, one by clicks and
// one by taps on the canvas, QUIT and a reload that resumes the game, a
// reload without QUIT, ESC during the computer's search, the help through
// the on-screen keys; the canvas is checked against the console font and
// the palette at a few cells.
//
//   node tests/web/page_test.mjs PAGE_FOLDER [--font FILE] [--screenshot FILE] [--browser firefox]
//
// --screenshot writes a picture of the page with a game in progress
// (docs/web.png is made that way). The test prints the page's load time and
// the sizes of its files.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import zlib from 'node:zlib';

import { serveFolder } from '../../tools/web/serve.mjs';
import { browserName, launchBrowser } from './browser.mjs';
import {
  answerLevel, answerNewGameQuestions, answerResumedQuestions, BLACK_PIECE, boardGeometry,
  moveNumber, passTitle, PROMPT, readBoard, shownMove, stepForward, turnLine,
  typeMove as typeMoveOn, waitWhitePrompt as waitWhite, WHITE_PIECE,
} from './game.mjs';
import { pressUntil, screenLines, waitScreen } from './screen.mjs';

// ---- Arguments ----

function parseArguments(argv) {
  const options = { page: null, font: null, screenshot: null };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--font') options.font = argv[++i];
    else if (argv[i] === '--screenshot') options.screenshot = argv[++i];
    else if (argv[i] === '--browser') ++i;
    else options.page = argv[i];
  }
  return options;
}
const options = parseArguments(process.argv.slice(2));
const browserKind = browserName();

function findConsoleFont() {
  if (options.font) return options.font;
  for (const prefix of ['/usr/local/share', '/usr/share']) {
    const file = path.join(prefix, 'consolefonts', 'default8x16.psf.gz');
    if (fs.existsSync(file)) return file;
  }
  return null;
}

// ---- The console font (PSF1 or PSF2, with its Unicode table) ----

function readPsf(file) {
  const bytes = zlib.gunzipSync(fs.readFileSync(file));
  let glyphs, height, start, hasTable, utf8;
  if (bytes[0] === 0x36 && bytes[1] === 0x04) {
    glyphs = bytes[2] & 1 ? 512 : 256;
    height = bytes[3];
    start = 4;
    hasTable = (bytes[2] & 6) !== 0;
    utf8 = false;
  } else if (bytes.readUInt32LE(0) === 0x864ab572) {
    start = bytes.readUInt32LE(8);
    hasTable = (bytes.readUInt32LE(12) & 1) !== 0;
    glyphs = bytes.readUInt32LE(16);
    height = bytes.readUInt32LE(24);
    assert.equal(bytes.readUInt32LE(28), 8, 'the console font is 8 dots wide');
    utf8 = true;
  } else {
    throw new Error(`${file} is not a PSF font`);
  }
  assert.ok(hasTable, 'the console font has a Unicode table');
  // Unicode code point -> glyph number, for characters standing alone.
  const glyphOf = new Map();
  let at = start + glyphs * height;
  for (let glyph = 0; glyph < glyphs; ++glyph) {
    let inSequences = false;
    for (;;) {
      let code;
      if (utf8) {
        const lead = bytes[at++];
        if (lead === 0xff) break;
        if (lead === 0xfe) {
          inSequences = true;
          continue;
        }
        const extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0x80 ? 1 : 0;
        code = lead & (0x7f >> extra);
        for (let i = 0; i < extra; ++i) code = (code << 6) | (bytes[at++] & 0x3f);
      } else {
        code = bytes.readUInt16LE(at);
        at += 2;
        if (code === 0xffff) break;
        if (code === 0xfffe) {
          inSequences = true;
          continue;
        }
      }
      if (!inSequences && !glyphOf.has(code)) glyphOf.set(code, glyph);
    }
  }
  return {
    height,
    rows(character) {
      const glyph = glyphOf.get(character.codePointAt(0));
      assert.notEqual(glyph, undefined, `the font has a glyph for ${character}`);
      return bytes.subarray(start + glyph * height, start + (glyph + 1) * height);
    },
  };
}

// ---- The picture: 80 x 25 cells of 9 x 16 dots inside a 16-dot border ----

const BORDER = 16;
const CELL_WIDTH = 9;
const CELL_HEIGHT = 16;
// The colour adapter's 16 colours.
const PALETTE = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
// The monochrome display's green in its normal intensity, and its dark.
const PHOSPHOR_NORMAL = 0x00b020;
const PHOSPHOR_DARK = 0x000000;
// The line-drawing characters of code page 437 (0xC0-0xDF), whose eighth
// column of dots goes on into the ninth.
const LINE_DRAWING = '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀';

function cellLeft(col) {
  return BORDER + (col - 1) * CELL_WIDTH;
}
function cellTop(row) {
  return BORDER + (row - 1) * CELL_HEIGHT;
}

// The dots (0xRRGGBB) that a cell showing `character` in `fg` on `bg` has.
function expectedCell(font, character, fg, bg) {
  const rows = font.rows(character);
  const ninth = LINE_DRAWING.includes(character);
  const dots = [];
  for (let y = 0; y < CELL_HEIGHT; ++y) {
    for (let x = 0; x < CELL_WIDTH; ++x) {
      const bit = x < 8 ? rows[y] & (0x80 >> x) : ninth && rows[y] & 1;
      dots.push(bit ? fg : bg);
    }
  }
  return dots;
}

// The canvas's own pixels for a rectangle of the picture, as 0xRRGGBB: the
// canvas holds each dot as a square of scale x scale pixels, read at its
// middle.
async function canvasDots(page, x, y, width, height) {
  const { bytes, scale } = await page.evaluate(
    (x, y, width, height) => {
      const canvas = document.getElementById('screen');
      const { scale } = Module.hopjigPage.pictureSize();
      const data = canvas.getContext('2d').getImageData(x * scale, y * scale, width * scale,
                                                        height * scale).data;
      const bytes = [];
      for (let row = 0; row < height; ++row) {
        for (let col = 0; col < width; ++col) {
          const at = 4 * ((row * scale + (scale >> 1)) * width * scale + col * scale + (scale >> 1));
          bytes.push(data[at], data[at + 1], data[at + 2]);
        }
      }
      return { bytes, scale };
    },
    x,
    y,
    width,
    height,
  );
  assert.ok(Number.isInteger(scale) && scale >= 1, `whole device pixels a dot: ${scale}`);
  const dots = [];
  for (let i = 0; i < bytes.length; i += 3) {
    dots.push((bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2]);
  }
  return dots;
}

function hex(colour) {
  return '#' + colour.toString(16).padStart(6, '0');
}

// Checks that the cell at `row`, `col` shows `character` in the two colours,
// dot for dot, and that the screen text holds that character there.
async function assertCell(page, font, row, col, character, fg, bg) {
  const lines = await screenLines(page);
  assert.equal(lines[row - 1][col - 1], character, `screen text at row ${row}, column ${col}`);
  const got = await canvasDots(page, cellLeft(col), cellTop(row), CELL_WIDTH, CELL_HEIGHT);
  const want = expectedCell(font, character, fg, bg);
  const wrong = [];
  for (let i = 0; i < want.length; ++i) {
    if (got[i] !== want[i]) {
      wrong.push(`(${i % CELL_WIDTH},${Math.floor(i / CELL_WIDTH)}) ${hex(got[i])} not ${hex(want[i])}`);
    }
  }
  assert.deepEqual(
    wrong,
    [],
    `cell at row ${row}, column ${col} (${character} in ${hex(fg)} on ${hex(bg)}): ` +
      wrong.slice(0, 6).join('; '),
  );
}

// ---- The game's board on the screen ----

// Where a player clicks on the canvas for a text cell: its middle, through
// the canvas's place and scale on the page.
async function cellOnPage(page, row, col) {
  const box = await page.$eval('#screen', (canvas) => {
    const rect = canvas.getBoundingClientRect();
    const picture = Module.hopjigPage.pictureSize();
    return { left: rect.left, top: rect.top, width: rect.width, height: rect.height,
             pictureWidth: picture.width, pictureHeight: picture.height };
  });
  const scaleX = box.width / box.pictureWidth;
  const scaleY = box.height / box.pictureHeight;
  return {
    x: box.left + (cellLeft(col) + CELL_WIDTH / 2) * scaleX,
    y: box.top + (cellTop(row) + CELL_HEIGHT / 2) * scaleY,
    scale: scaleX,
  };
}

async function tapCell(page, row, col) {
  const point = await cellOnPage(page, row, col);
  await page.touchscreen.tap(point.x, point.y);
}

async function clickCell(page, row, col) {
  const point = await cellOnPage(page, row, col);
  await page.mouse.move(point.x, point.y, { steps: 4 });
  await page.mouse.down();
  await new Promise((resolve) => setTimeout(resolve, 80));
  await page.mouse.up();
}

// The board's part of the canvas, as raw dots.
async function boardDots(page, geometry) {
  const x = cellLeft(geometry.scrCol(1));
  const y = cellTop(geometry.firstRow);
  return canvasDots(page, x, y, geometry.cols * 5 * CELL_WIDTH,
                    (geometry.lastRow - geometry.firstRow + 1) * CELL_HEIGHT);
}
function boardText(lines, geometry) {
  return lines
    .slice(geometry.firstRow - 1, geometry.lastRow)
    .map((line) => line.slice(geometry.scrCol(1) - 1, geometry.scrCol(geometry.cols) + 4));
}

// ---- The run ----

const ROWS = 6;
const COLS = 8;
const geometry = boardGeometry(ROWS, COLS);
// WHITE's message line is just above the board, BLACK's just below.
const WHITE_LINE = geometry.firstRow - 1;
const BLACK_LINE = geometry.lastRow + 1;
// Text cells away from the board, where the mouse pointer is parked before
// the board is compared.
const PARK = [16, 78];
// Big enough for a picture twice the size, so that clicks go through the scale.
const VIEWPORT = { width: 1600, height: 1000 };

let browser = null;
let server = null;
let chromiumRun = null;
let page = null;
let font = null;
let origin = null;
const figures = [];

async function openPage(url) {
  const opened = await browser.newPage();
  opened.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await opened.setViewport(VIEWPORT);
  await opened.goto(url, { waitUntil: 'load' });
  return opened;
}

// WHITE's prompt and a move by keys, on this test's board.
const waitWhitePrompt = (page, after = 0) => waitWhite(page, geometry, after);
const typeMove = (page, move) => typeMoveOn(page, geometry, move);

// Moves the pointer off the board. It comes from the cell beside, so that the
// page sees a move even where the mouse already stood (a reloaded page has
// not seen it there yet).
async function parkMouse(page) {
  const beside = await cellOnPage(page, PARK[0], PARK[1] - 1);
  await page.mouse.move(beside.x, beside.y);
  const point = await cellOnPage(page, PARK[0], PARK[1]);
  await page.mouse.move(point.x, point.y);
}

// What must come back after a reload: the turn line, the board's text and
// the board's dots.
async function gameState(page) {
  await parkMouse(page);
  // The pointer leaves its cell at the next poll and picture: the board's
  // dots are taken once they hold still.
  await new Promise((resolve) => setTimeout(resolve, 200));
  let dots = await boardDots(page, geometry);
  for (let i = 0; i < 40; ++i) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    const again = await boardDots(page, geometry);
    const same = again.length === dots.length && again.every((dot, j) => dot === dots[j]);
    dots = again;
    if (same) break;
  }
  const lines = await screenLines(page);
  return { turn: turnLine(lines), board: boardText(lines, geometry), dots };
}

function assertSameGame(now, before) {
  assert.equal(now.turn, before.turn, 'the turn line');
  assert.deepEqual(now.board, before.board, 'the board as text');
  let differing = 0;
  for (let i = 0; i < before.dots.length; ++i) if (now.dots[i] !== before.dots[i]) ++differing;
  assert.equal(differing, 0, 'dots of the board area that differ');
}

function pageSizes(folder) {
  for (const name of ['hopjig.wasm', 'hopjig.js']) {
    const bytes = fs.readFileSync(path.join(folder, name));
    const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
    figures.push(`${name}: ${bytes.length} bytes, ${gzip} bytes gzip-compressed`);
  }
}

describe('the web page in a browser', { concurrency: false }, () => {
  before(async () => {
    assert.ok(options.page, 'usage: page_test.mjs PAGE_FOLDER [--font FILE] [--screenshot FILE]');
    for (const name of ['index.html', 'hopjig.js', 'hopjig.wasm']) {
      assert.ok(fs.existsSync(path.join(options.page, name)),
                `the page has ${name} in ${options.page} (make web builds it)`);
    }
    const fontFile = findConsoleFont();
    assert.ok(fontFile, 'the console font default8x16.psf.gz is there (Debian package console-data)');
    font = readPsf(fontFile);
    assert.equal(font.height, CELL_HEIGHT);
    pageSizes(options.page);

    server = await serveFolder(options.page, 0);
    origin = server.url;
    chromiumRun = await launchBrowser(browserKind, 'hopjig-web-test-');
    browser = chromiumRun.browser;
  });

  after(async () => {
    if (chromiumRun) await chromiumRun.close();
    if (server) server.server.close();
    for (const line of figures) console.log(line);
  });

  let quitState = null;

  it('shows the title in the console font and the palette, and loads', async () => {
    page = await browser.newPage();
    page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
    await page.setViewport(VIEWPORT);
    await page.goto(origin, { waitUntil: 'load' });
    // The page's own clock counts from the start of the navigation.
    const handle = await page.waitForFunction(
      () => {
        try {
          return Module.hopjigPage.screenText().trim() !== '' && performance.now();
        } catch {
          return false;
        }
      },
      { polling: 5, timeout: 30000 },
    );
    const loaded = await handle.jsonValue();
    figures.push(`load time: ${Math.round(loaded)} ms from navigation to the title's text`);
    const lines = await waitScreen(page, [[0, 0, 'PRESS SPACE BAR TO BEGIN-']]);
    // The title line in yellow on blue, the border blue.
    await assertCell(page, font, 1, 1, lines[0][0], PALETTE[14], PALETTE[1]);
    assert.notEqual(lines[0][0], ' ');
    const corner = await canvasDots(page, 0, 0, 1, 1);
    assert.equal(hex(corner[0]), hex(PALETTE[1]), 'the border');
  });

  it('plays a move by keys and one by a click on the canvas', async () => {
    await passTitle(page);
    await answerNewGameQuestions(page, ROWS, COLS);
    let lines = await waitWhitePrompt(page);
    assert.equal(lines[0].slice(68, 78), 'HOPJIG ONE');

    // WHITE's pieces on their home row at the top, BLACK's at the bottom:
    // a light square (1,1) and a dark one (1,2), each a face in its side's
    // colour; the prompt in WHITE's bright colour; the function-key row.
    const middle = geometry.scrRow(1) + 1;
    const bottom = geometry.scrRow(ROWS) + 1;
    const home = readBoard(lines, geometry)[0];
    if (home[0] === WHITE_PIECE) {
      await assertCell(page, font, middle, geometry.scrCol(1) + 2, WHITE_PIECE, PALETTE[7], PALETTE[3]);
    }
    if (home[1] === WHITE_PIECE) {
      await assertCell(page, font, middle, geometry.scrCol(2) + 2, WHITE_PIECE, PALETTE[7], PALETTE[0]);
    }
    const blackHome = readBoard(lines, geometry)[ROWS - 1];
    const last = blackHome.lastIndexOf(BLACK_PIECE) + 1;
    assert.ok(last > 0, 'BLACK has pieces on its home row');
    const blackBg = (ROWS + last) % 2 === 0 ? PALETTE[3] : PALETTE[0];
    await assertCell(page, font, bottom, geometry.scrCol(last) + 2, BLACK_PIECE, PALETTE[4], blackBg);
    await assertCell(page, font, WHITE_LINE, 29, 'Y', PALETTE[15], PALETTE[1]);
    await assertCell(page, font, 25, 1, 'F', PALETTE[7], PALETTE[1]);

    // By keys.
    let move = stepForward(lines, geometry);
    let before = moveNumber(lines);
    await typeMove(page, move);
    lines = await waitScreen(page, [[WHITE_LINE, 29, shownMove(move)]]);
    lines = await waitWhitePrompt(page, before);
    assert.equal(readBoard(lines, geometry)[move.to[0] - 1][move.to[1] - 1], WHITE_PIECE);

    // By clicks on the two squares, the picture twice its size.
    move = stepForward(lines, geometry);
    before = moveNumber(lines);
    const point = await cellOnPage(page, 1, 1);
    assert.equal(point.scale, 2, 'the picture is shown twice its size');
    await clickCell(page, geometry.scrRow(move.from[0]) + 1, geometry.scrCol(move.from[1]) + 2);
    await waitScreen(page, [[WHITE_LINE, 29, `${PROMPT}${move.from[0]},${move.from[1]}`]], 5000);
    await clickCell(page, geometry.scrRow(move.to[0]), geometry.scrCol(move.to[1]) + 4);
    lines = await waitScreen(page, [[WHITE_LINE, 29, shownMove(move)]]);
    lines = await waitWhitePrompt(page, before);
    assert.equal(readBoard(lines, geometry)[move.to[0] - 1][move.to[1] - 1], WHITE_PIECE);
  });

  it('takes a screenshot of a game in progress', { skip: !options.screenshot }, async () => {
    await parkMouse(page);
    await page.setViewport({ width: 800, height: 480 });
    await page.screenshot({ path: options.screenshot });
    await page.setViewport(VIEWPORT);
  });

  it('saves the game at QUIT and resumes it after a reload', async () => {
    quitState = await gameState(page);
    await page.keyboard.press('F1');
    await waitScreen(page, [[12, 37, 'QUIT?']]);
    // Confirmed, the game is saved and the program ends at once.
    await pressUntil(page, 'y', [[12, 37, 'QUIT?', 'gone']]);
    // The page says the game has ended and offers to play again; the
    // program leaves its last screen as it was, "QUIT" on row 1.
    await page.waitForFunction(
      () => getComputedStyle(document.getElementById('notice')).display !== 'none',
      { polling: 50, timeout: 30000 },
    );
    const ended = await screenLines(page);
    assert.equal(ended[0].slice(76, 80), 'QUIT', `the last screen:\n${ended.join('\n')}`);
    assert.deepEqual(boardText(ended, geometry), quitState.board);
    // The keys are the browser's again: "Play again" has the focus,
    // Shift+Tab goes back from it and Tab comes back, Enter presses it; the
    // page takes none of Tab, Space, Enter or F5 from the browser any more.
    // (Shift+Tab first: "Play again" is the page's last button, and Tab from
    // there leaves the page, to which Firefox's Shift+Tab comes back at
    // another button.)
    const focused = () => page.evaluate(() => document.activeElement && document.activeElement.textContent);
    assert.equal(await focused(), 'Play again');
    const kept = await page.evaluate(() =>
      ['Tab', ' ', 'Enter', 'F5'].filter((key) =>
        !window.dispatchEvent(new KeyboardEvent('keydown', { key, cancelable: true }))));
    assert.deepEqual(kept, [], 'keys the page still takes from the browser');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.notEqual(await focused(), 'Play again');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'Play again');
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.keyboard.press('Enter')]);
    await passTitle(page);
    await answerResumedQuestions(page);
    await waitWhitePrompt(page);
    assertSameGame(await gameState(page), quitState);
  });

  it('saves the game when the page is left without QUIT, and resumes it', async () => {
    // This time the move by touch: a tap on each square.
    let lines = await screenLines(page);
    const move = stepForward(lines, geometry);
    await tapCell(page, geometry.scrRow(move.from[0]) + 2, geometry.scrCol(move.from[1]));
    await waitScreen(page, [[WHITE_LINE, 29, `${PROMPT}${move.from[0]},${move.from[1]}`]], 5000);
    await tapCell(page, geometry.scrRow(move.to[0]) + 1, geometry.scrCol(move.to[1]) + 2);
    await waitScreen(page, [[WHITE_LINE, 29, shownMove(move)]]);
    lines = await waitWhitePrompt(page, moveNumber(lines));
    const left = await gameState(page);
    assert.notEqual(left.turn, quitState.turn);
    await page.reload({ waitUntil: 'load' });
    await passTitle(page);
    await answerResumedQuestions(page);
    await waitWhitePrompt(page);
    assertSameGame(await gameState(page), left);
  });

  it("answers ESC promptly while the computer searches at the highest level", async () => {
    const level = 'F7/F8=LEVEL (9)';
    for (let i = 0; i < 9; ++i) await page.keyboard.press('F8');
    await waitScreen(page, [[25, 46, level]]);
    // WHITE to the computer: it takes over the move at once.
    await page.keyboard.press('F3');
    await waitScreen(page, [[24, 55, 'F3:WHITE=CMP'], [WHITE_LINE, 29, 'BEST MOVE (']]);
    // While it searches the page still answers at once.
    let slowest = 0;
    for (let i = 0; i < 10; ++i) {
      const start = performance.now();
      await screenLines(page);
      slowest = Math.max(slowest, performance.now() - start);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    figures.push(`slowest answer of the page during the search: ${slowest.toFixed(1)} ms`);
    // Back to the keyboard: the search goes on until ESC stops it.
    await page.keyboard.press('F3');
    await waitScreen(page, [[24, 55, 'F3:WHITE=KBD']]);
    const bestLine = (await screenLines(page))[WHITE_LINE - 1];
    assert.ok(bestLine.startsWith('BEST MOVE (', 28), `still searching: ${bestLine}`);
    const start = performance.now();
    await page.keyboard.press('Escape');
    const question = 'ACCEPT CURRENT BEST MOVE (Y/N)? ';
    await waitScreen(page, [[BLACK_LINE, 29, question]], 10000);
    figures.push(`ESC to the computer's question: ${Math.round(performance.now() - start)} ms`);
    // N: the turn starts over, with WHITE at the keyboard now.
    await pressUntil(page, 'n', [[BLACK_LINE, 29, question, 'gone']]);
    await waitScreen(page, [[WHITE_LINE, 29, PROMPT]]);
  });

  it('shows the help text of the page through the on-screen F5, and Esc there closes it', async () => {
    await parkMouse(page);
    await new Promise((resolve) => setTimeout(resolve, 200));
    const before = await gameState(page);
    const beforeLines = await screenLines(page);
    await page.click('#keys button[data-key="F5"]');
    const lines = await waitScreen(page, [[1, 35, 'INSTRUCTIONS'],
                                          [22, 23, 'HIT SPACE BAR TO SCROLL, ESC TO EXIT']]);
    const helpText = fs.readFileSync(new URL('../../data/HOPJIG.DOC', import.meta.url), 'latin1');
    const first = helpText.split('\r\n')[0].slice(0, 80).padEnd(80);
    assert.equal(lines[1], first, 'the first line of the help text');
    // The title bar: full blocks, which fill all nine columns of their
    // cells, and letters, which leave the ninth blank; red on light grey.
    await assertCell(page, font, 1, 1, '\u2588', PALETTE[4], PALETTE[7]);
    await assertCell(page, font, 1, 35, 'I', PALETTE[4], PALETTE[7]);
    await page.click('#keys button[data-key="Escape"]');
    const after = await waitScreen(page, [[WHITE_LINE, 29, PROMPT]]);
    // The game's screen is back as it was, the clocks aside.
    assert.deepEqual(after.slice(0, 22), beforeLines.slice(0, 22));
    assertSameGame(await gameState(page), before);
  });

  it('keeps the tally and the end of the saved game in the browser storage, also when the page dies', async () => {
    await pressUntil(page, 'r', [[WHITE_LINE, 29, 'RESIGN (Y/N)? ']]);
    await pressUntil(page, 'y', [[WHITE_LINE, 29, 'ARE YOU SURE (Y/N)? ']]);
    await pressUntil(page, 'y', [[22, 0, 'BLACK WINS GAME NUMBER 1']]);
    const tally = 'MATCHES: TIE:     0  WHITE:   0  BLACK:   1';
    await waitScreen(page, [[24, 1, tally], [21, 26, 'PRESS ANY KEY FOR NEXT GAME']]);
    // Both changes reach IndexedDB without the page being closed...
    await page.waitForFunction(
      async () => {
        const files = await new Promise((resolve) => {
          const request = indexedDB.open('/hopjig');
          request.onerror = () => resolve(null);
          request.onsuccess = () => {
            const db = request.result;
            try {
              // Emscripten's IDBFS keeps a file as an entry of FILE_DATA under its path.
              const store = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA');
              const score = store.get('/hopjig/HOPJIG.SCR');
              const saved = store.count('/hopjig/HOPJIG.TMP');
              store.transaction.oncomplete = () => {
                db.close();
                resolve({ score: score.result && String.fromCharCode(...score.result.contents),
                          saved: saved.result });
              };
            } catch {
              db.close();
              resolve(null);
            }
          };
        });
        return files && files.saved === 0 && files.score &&
               files.score.trim().split(/\s+/).map(Number).join(' ') === '0 0 1';
      },
      { polling: 100, timeout: 10000 },
    );
    // ...so that they outlive a page that dies without closing (a crash
    // through CDP, which Chromium has; in Firefox the page is closed).
    if (browserKind === 'chromium') {
      const crashed = new Promise((resolve) => page.once('error', resolve));
      const session = await page.createCDPSession();
      // The crashed page never answers the command itself.
      session.send('Page.crash').catch(() => {});
      assert.match(String(await crashed), /crash/i);
    }
    await page.close();
    page = await openPage(origin);
    await passTitle(page);
    await waitScreen(page, [[5, 1, 'NO. OF BOARD ROWS (4,5,6)? '], [24, 1, tally]]);
  });

  it('takes the command-line letters from the page address', async () => {
    // Its own storage, so the game above stays as it is.
    const context = await browser.createBrowserContext();
    const mono = await context.newPage();
    await mono.setViewport(VIEWPORT);
    await mono.goto(origin + '?letters=ms', { waitUntil: 'load' });
    const lines = await waitScreen(mono, [[0, 0, 'PRESS SPACE BAR TO BEGIN-']]);
    await assertCell(mono, font, 1, 1, lines[0][0], PHOSPHOR_NORMAL, PHOSPHOR_DARK);
    await context.close();
  });
});
