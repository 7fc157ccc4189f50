// The browsers of the page's tests: Debian's Chromium or Firefox ESR found on
// the PATH, headless, through puppeteer-core (which never downloads one; CDP
// for Chromium, WebDriver BiDi for Firefox), in a fresh profile that goes
// when it closes.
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

export function findFirefox() {
  return findOnPath('firefox-esr') || findOnPath('firefox');
}

// The browser a test runs in, from its command line: `--browser firefox`, or
// Chromium.
export function browserName(argv = process.argv) {
  const at = argv.indexOf('--browser');
  const name = at >= 0 ? argv[at + 1] : 'chromium';
  if (name !== 'chromium' && name !== 'firefox') throw new Error(`no browser ${name}: chromium or firefox`);
  return name;
}

// Starts `name` (chromium or firefox) as launchChromium does; `name` and
// `executable` tell which one runs. Firefox gets a profile of its own from
// puppeteer-core, removed when it closes; it is kept from calling home
// (updates, telemetry, safe browsing), which a closed network refuses. On a
// machine without a sound device Firefox's AudioContext never starts (its
// resume() stays pending): it gets Firefox's mock audio device, as headless
// Chromium plays into a fake one. With `touch` Firefox's only pointer is a
// coarse one without hover, a touch screen's, as Chromium's is on a page
// whose viewport has touch (Firefox's own touch emulation leaves the
// pointer media queries as they were).
export async function launchBrowser(name, profilePrefix, { touch = false } = {}) {
  if (name === 'chromium') {
    const chromium = findChromium();
    if (!chromium) throw new Error('chromium is not on the PATH (Debian package chromium)');
    return { name, executable: chromium, ...(await launchChromium(chromium, profilePrefix)) };
  }
  const firefox = findFirefox();
  if (!firefox) throw new Error('firefox-esr is not on the PATH (Debian package firefox-esr)');
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: firefox,
    headless: true,
    extraPrefsFirefox: {
      'app.update.enabled': false,
      'browser.safebrowsing.malware.enabled': false,
      'browser.safebrowsing.phishing.enabled': false,
      'datareporting.policy.dataSubmissionEnabled': false,
      'toolkit.telemetry.enabled': false,
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
      'media.cubeb.force_mock_context': true,
      ...(touch ? { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1 } : {}),
    },
  });
  return { name, executable: firefox, browser, close: () => browser.close() };
}
