// The game as the page's tests play it: the board read from the screen
// text, the questions answered by keys.
import { pressUntil, waitScreen } from './screen.mjs';

export const WHITE_PIECE = '\u263b';  // the filled face
export const BLACK_PIECE = '\u263a';  // the outlined face

export function boardGeometry(rows, cols) {
  const base = { 4: 8, 5: 6, 6: 4 }[rows];
  return {
    rows,
    cols,
    // Top text row of displayed board row d, left text column of column c.
    scrRow: (d) => 3 * (d - 1) + base,
    scrCol: (c) => 5 * (c - 1) + 29,
    firstRow: base,
    lastRow: 3 * (rows - 1) + base + 2,
  };
}

// What stands on each square, by the middle character of the square.
export function readBoard(lines, geometry) {
  const board = [];
  for (let d = 1; d <= geometry.rows; ++d) {
    const row = [];
    for (let c = 1; c <= geometry.cols; ++c) {
      row.push(lines[geometry.scrRow(d)][geometry.scrCol(c) + 1]);
    }
    board.push(row);
  }
  return board;
}

// A WHITE piece (its home row shown at the top) with an empty square right
// below it: a step forward, always a legal move of rule set ONE.
export function stepForward(lines, geometry, skip = 0) {
  const board = readBoard(lines, geometry);
  for (let d = 1; d < geometry.rows; ++d) {
    for (let c = 1; c <= geometry.cols; ++c) {
      if (board[d - 1][c - 1] === WHITE_PIECE && board[d][c - 1] === ' ' && skip-- === 0) {
        return { from: [d, c], to: [d + 1, c] };
      }
    }
  }
  throw new Error(`no step forward for WHITE on\n${lines.join('\n')}`);
}

// A move as the mover's message line announces it.
export function shownMove(move) {
  return `${move.from[0]},${move.from[1]}->${move.to[0]},${move.to[1]}`;
}

export function turnLine(lines) {
  return lines[0].slice(0, 50);
}
export function moveNumber(lines) {
  const found = /MOVE:\s*(\d+)/.exec(lines[0]);
  return found ? Number(found[1]) : -1;
}

// The title, then Space; returns when the game's frame is up.
export async function passTitle(page) {
  await waitScreen(page, [[0, 0, 'PRESS SPACE BAR TO BEGIN-']]);
  await pressUntil(page, 'Space', [[25, 1, 'F1=QUIT ']]);
}

// The questions of a resumed game: the draw offers and the level.
export async function answerResumedQuestions(page) {
  await waitScreen(page, [[4, 1, 'ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ']]);
  await pressUntil(page, 'n', [[4, 1, 'ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ', 'gone']]);
  await answerLevel(page, '1');
}

export async function answerLevel(page, level) {
  const question = 'DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ';
  await waitScreen(page, [[1, 1, question]]);
  await pressUntil(page, level, [[1, 1, question, 'gone']]);
}

// The questions of a new game, answered by keys: the board size, no rule
// options, no draw offers, level 1.
export async function answerNewGameQuestions(page, rows, cols) {
  const rowsQuestion = 'NO. OF BOARD ROWS (4,5,6)? ';
  const colsQuestion = 'NO. OF BOARD COLS (4,5,6,7,8)? ';
  await waitScreen(page, [[5, 1, rowsQuestion]]);
  await pressUntil(page, String(rows), [[5, 1, rowsQuestion, 'gone']]);
  await waitScreen(page, [[6, 1, colsQuestion]]);
  await pressUntil(page, String(cols), [[6, 1, colsQuestion, 'gone']]);
  for (const question of ['HOP JIG TWO (Y/N)? ', 'ROOK OPTION (Y/N)? ', 'QUEEN OPTION (Y/N)? ',
                          'ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ']) {
    await waitScreen(page, [[4, 1, question]]);
    await pressUntil(page, 'n', [[4, 1, question, 'gone']]);
  }
  await answerLevel(page, '1');
}

export const PROMPT = 'YOUR MOVE? ';

// Waits for WHITE's move prompt of a later turn than `after`.
export async function waitWhitePrompt(page, geometry, after = 0) {
  const whiteLine = geometry.firstRow - 1;
  for (;;) {
    const lines = await waitScreen(page, [[1, 0, 'PLAYER: WHITE'], [whiteLine, 29, PROMPT]], 60000);
    if (moveNumber(lines) > after) return lines;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Types a move's four digits, each waiting for its echo.
export async function typeMove(page, geometry, move) {
  const whiteLine = geometry.firstRow - 1;
  const [[d1, c1], [d2, c2]] = [move.from, move.to];
  const echo = [`${d1}`, `${d1},${c1}`, `${d1},${c1}-${d2}`, `${d1},${c1}-${d2},${c2}`];
  const keys = [d1, c1, d2, c2].map(String);
  // The first digit may come before the prompt is ready for it.
  await pressUntil(page, keys[0], [[whiteLine, 29, PROMPT + echo[0]]]);
  for (let i = 1; i < 4; ++i) {
    await page.keyboard.press(keys[i]);
    await waitScreen(page, [[whiteLine, 29, PROMPT + echo[i]]], 5000);
  }
}
