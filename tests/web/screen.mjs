// The game's screen on the page, read as text through the page's
// Module.hopjigPage.screenText, and waits for what it shows.

export async function screenLines(page) {
  const text = await page.evaluate(() => {
    try {
      return Module.hopjigPage.screenText();
    } catch {
      return '';
    }
  });
  return text.split('\n').slice(0, 25);
}

// Waits until every condition holds on the screen text: [row, col, text]
// for a text standing at that place, [row, 0, text] for one anywhere in the
// row, [0, 0, text] for one anywhere on the screen; [row, col, question,
// 'gone'] once a question at that place is answered (its answer stands after
// it, or the row shows something else). Returns the screen's lines.
export async function waitScreen(page, conditions, timeout = 30000) {
  const handle = await page
    .waitForFunction(
      (conditions) => {
        let text;
        try {
          text = Module.hopjigPage.screenText();
        } catch {
          return false;
        }
        const lines = text.split('\n');
        for (const [row, col, want, gone] of conditions) {
          const line = row === 0 ? text : lines[row - 1] || '';
          if (gone) {
            if (line.startsWith(want, col - 1) && line.slice(col - 1 + want.length).trim() === '') {
              return false;
            }
          } else if (col === 0 ? !line.includes(want) : !line.startsWith(want, col - 1)) {
            return false;
          }
        }
        return text;
      },
      { polling: 25, timeout },
      conditions,
    )
    .catch(async (error) => {
      const lines = await screenLines(page);
      throw new Error(
        `the screen did not show ${JSON.stringify(conditions)}:\n${lines.join('\n')}\n${error.message}`,
      );
    });
  const text = await handle.jsonValue();
  await handle.dispose();
  return text.split('\n').slice(0, 25);
}

// Presses `key` until the screen shows `conditions`: a question discards the
// keys typed before it is ready, so a key pressed too early is lost and
// pressed again.
export async function pressUntil(page, key, conditions, tries = 10) {
  for (let i = 1; ; ++i) {
    await page.keyboard.press(key);
    try {
      return await waitScreen(page, conditions, 1500);
    } catch (error) {
      if (i === tries) throw error;
    }
  }
}
