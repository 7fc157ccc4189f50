// The browser of the page's tests: Debian's Chromium found on the PATH,
// headless, through puppeteer-core (which never downloads one), in a fresh
// profile that goes when it closes.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const puppeteer = await import('puppeteer-core')
  .then((module) => module.default)
  .catch((error) => {
    throw new Error(`puppeteer-core is missing (make web-test-deps installs it): ${error.message}`);
  });

export function findOnPath(name) {
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    if (!folder) continue;
    const file = path.join(folder, name);
    try {
      fs.accessSync(file, fs.constants.X_OK);
      return file;
    } catch {
      // not in this folder
    }
  }
  return null;
}

export function findChromium() {
  return findOnPath('chromium') || findOnPath('chromium-browser');
}

// Starts the browser; `close()` ends it and removes its profile. Given
// `profile` (a folder of an earlier run), it starts on that one and leaves it
// to the caller. Without the background networking flags Chromium keeps
// calling home, which a closed network refuses; as root it starts only
// without its sandbox.
export async function launchChromium(chromium, profilePrefix, profile = null) {
  const userDataDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), profilePrefix));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir, args });
  return {
    browser,
    userDataDir,
    async close() {
      await browser.close();
      if (!profile) fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}
