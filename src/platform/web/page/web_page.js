// The page around the game: the canvas and its scale, keys, mouse and touch,
// the on-screen keys, the data files in the browser's storage, and the save
// when the page is closed. The game calls in through Module.hopjigPage.
(function () {
  'use strict';
  const DATA_FOLDER = '/hopjig';
  const DATA_NAMES = ['HOPJIG.SCR', 'HOPJIG.TMP', 'HOPJIG.SET'];
  // The files as the page left them when it was closed: written at once,
  // because the browser's storage may not finish a write begun then.
  const JOURNAL_KEY = 'hopjig-files-at-close';

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const keysBar = document.getElementById('keys');
  const room = document.getElementById('room');
  const notice = document.getElementById('notice');
  const warning = document.getElementById('warning');
  // The page's loading line and failure messages (index.html).
  const loading = window.hopjigLoading ||
                  { serve: '', progress() {}, done() {}, fail(text) { console.error(text); } };
  const events = [];
  let wake = null;
  // The browser's turn during work: a message to ourselves, answered once the
  // browser has handled what was waiting before it.
  const turn = new MessageChannel();
  let turnOver = null;
  turn.port1.onmessage = () => {
    const resolve = turnOver;
    turnOver = null;
    if (resolve) resolve();
  };
  let running = false;  // the game runs: closing the page must save it
  let ended = false;  // the program has ended
  let filesLoaded = false;  // the data folder holds what storage had
  let image = null;
  let shown = false;  // the first picture is on the canvas

  function wakeGame() {
    if (wake) {
      const resolve = wake;
      wake = null;
      resolve();
    }
  }
  // What arrives while the game takes no input (the program has ended) is
  // not kept without end.
  const MAX_EVENTS = 256;
  function push(event) {
    if (events.length >= MAX_EVENTS) events.shift();
    events.push(event);
    wakeGame();
  }

  // The picture as the game draws it, one dot a pixel; the canvas shows it
  // `scale` device pixels a dot.
  const picture = document.createElement('canvas');
  picture.width = canvas.width;
  picture.height = canvas.height;
  const pictureContext = picture.getContext('2d', { alpha: false });
  let scale = 1;

  // Each dot is a whole number of device pixels, so that the picture stays
  // crisp at any screen zoom: the canvas holds the picture that many times
  // over and is shown one canvas pixel a device pixel. The largest such size
  // that fits the room beside the keys is taken; only where it would leave a page
  // smaller than the picture (a phone) much of its room unused does the
  // picture shrink to fit, smoothed, which reads better than dots dropped.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const roomWidth = room ? room.clientWidth : window.innerWidth;
    const roomHeight = room ? room.clientHeight : window.innerHeight;
    const fit = Math.min(roomWidth / picture.width, roomHeight / picture.height);
    const whole = Math.floor(fit * ratio);
    const crisp = whole >= 1 && (fit >= 1 || whole / (fit * ratio) >= 0.75);
    const next = crisp ? whole : 1;
    if (next !== scale || canvas.width !== picture.width * next ||
        canvas.height !== picture.height * next) {
      scale = next;
      canvas.width = picture.width * scale;
      canvas.height = picture.height * scale;
      context.imageSmoothingEnabled = false;
      context.drawImage(picture, 0, 0, canvas.width, canvas.height);
    }
    // Shown one canvas pixel a device pixel: a canvas of that many CSS
    // pixels scaled down by the ratio, which the browser then draws without
    // resampling, as a size of a fraction of a CSS pixel would not be.
    const shown = crisp ? 1 / ratio : Math.max(fit, 0.25);
    canvas.style.imageRendering = crisp ? '' : 'auto';
    canvas.style.width = canvas.width + 'px';
    canvas.style.height = canvas.height + 'px';
    canvas.style.transform = `scale(${shown})`;
    // Centred in the room, starting on a whole device pixel: where a whole
    // number of device pixels is also a whole number of 64ths of a CSS
    // pixel, the unit of the browser's layout.
    const snap = (length) => {
      const near = Math.max(0, Math.round(length * ratio));
      for (let n = near; n < near + 64; ++n) {
        const units = (n / ratio) * 64;
        if (Math.abs(units - Math.round(units)) < 1e-6) return n / ratio;
      }
      return near / ratio;
    };
    canvas.style.left = snap((roomWidth - canvas.width * shown) / 2) + 'px';
    canvas.style.top = snap((roomHeight - canvas.height * shown) / 2) + 'px';
  }
  window.addEventListener('resize', layout);
  // A touch screen shows more keys, which take room from the picture (on a
  // wide, low screen beside it, which a resize already reports).
  if (window.matchMedia) {
    window.matchMedia('(pointer: coarse)').addEventListener('change', layout);
  }
  // A zoom or a move to another screen can change the device pixels without
  // a resize: the query for the present ratio says when it no longer holds.
  function watchRatio() {
    if (!window.matchMedia) return;
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    const changed = () => {
      query.removeEventListener('change', changed);
      layout();
      watchRatio();
    };
    query.addEventListener('change', changed);
  }
  watchRatio();

  // Keys the browser would otherwise act on (help, reload, find, scrolling)
  // go to the game; other shortcuts with Ctrl, Alt or Meta stay the browser's.
  const NAMED = new Set(['Escape', 'Esc', 'Enter', 'Backspace', 'Tab', 'ArrowUp', 'ArrowDown',
                         'ArrowLeft', 'ArrowRight', 'Up', 'Down', 'Left', 'Right', 'Home', 'End',
                         'PageUp', 'PageDown', 'Insert', 'Delete', 'Del', 'F1', 'F2', 'F3', 'F4',
                         'F5', 'F6', 'F7', 'F8', 'F9', 'F10']);
  function modifiers(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
  }
  function takenFromBrowser(e) {
    if (e.metaKey) return false;
    if (NAMED.has(e.key)) return !e.altKey || e.key === 'Escape';
    if (e.key.length > 2) return false;
    if (e.altKey) return false;
    if (e.ctrlKey) return e.key === 'd' || e.key === 'D';
    return true;
  }
  window.addEventListener('keydown', (e) => {
    // Once the program has ended the keys are the browser's and the page's
    // again: Tab, Enter and Space reach "Play again".
    if (e.isComposing || ended) return;
    gesture();
    if (takenFromBrowser(e)) e.preventDefault();
    push({ kind: 1, key: e.key, modifiers: modifiers(e) });
  });

  // Mouse, touch and pen all act as the game's mouse: a touch holds the left
  // button down where it is.
  let buttons = 0;
  function pointer(e, down) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - box.left) * picture.width / box.width);
    const y = Math.floor((e.clientY - box.top) * picture.height / box.height);
    if (e.pointerType === 'mouse') {
      buttons = e.buttons & 7;
    } else if (down !== undefined) {
      buttons = down ? 1 : 0;
    }
    // A touch or a pen: a tap where the game reads no mouse does what Space
    // does (the title, a key to go on, the help's pages).
    push({ kind: 2, x: x, y: y, buttons: buttons, tap: e.pointerType !== 'mouse' });
  }
  canvas.addEventListener('pointerdown', (e) => {
    gesture();
    canvas.focus();
    canvas.setPointerCapture(e.pointerId);
    pointer(e, true);
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', (e) => pointer(e));
  canvas.addEventListener('pointerup', (e) => pointer(e, false));
  canvas.addEventListener('pointercancel', (e) => pointer(e, false));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // The on-screen keys, for touch screens and browsers that keep F-keys.
  if (keysBar) {
    keysBar.addEventListener('pointerdown', (e) => e.preventDefault());  // keep the focus
    keysBar.addEventListener('click', (e) => {
      const button = e.target.closest('button[data-key]');
      if (!button) return;
      gesture();
      push({ kind: 1, key: button.dataset.key, modifiers: 0 });
    });
  }

  // Sound may start only after the player's first key, click or touch.
  const gestureListeners = [];
  let gestured = false;
  function gesture() {
    if (gestured) return;
    gestured = true;
    for (const listener of gestureListeners) listener();
  }

  // The data files: the folder lives in the browser's storage (IndexedDB),
  // copied there after every change, one copy at a time.
  let syncing = false;
  let syncAgain = false;
  function syncFiles() {
    if (!writable()) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    watchRefusedCopies();
    FS.syncfs(false, (error) => {
      if (!syncing) return;  // already ended by a refused copy
      syncing = false;
      if (error) storageFailed(error);
      if (syncAgain) {
        syncAgain = false;
        syncFiles();
      } else {
        try {
          localStorage.removeItem(JOURNAL_KEY);
        } catch (e) {
          // No local storage on this page: there is no journal either.
        }
      }
    });
  }
  // A copy the browser refuses at its end (the storage is full) aborts its
  // transaction, which IDBFS does not report: the copy ends there, said once,
  // and the next change tries again.
  function watchRefusedCopies() {
    const db = typeof IDBFS !== 'undefined' && IDBFS.dbs && IDBFS.dbs[DATA_FOLDER];
    if (!db || db.hopjigWatched) return;
    db.hopjigWatched = true;
    const transaction = db.transaction.bind(db);
    db.transaction = (...args) => {
      const made = transaction(...args);
      made.addEventListener('abort', () => {
        if (!syncing) return;
        syncing = false;
        syncAgain = false;
        storageFailed(made.error);
      });
      return made;
    };
  }
  function readData(name) {
    try {
      return FS.readFile(DATA_FOLDER + '/' + name);
    } catch (e) {
      return null;
    }
  }
  function writeJournal() {
    if (!writable()) return;
    const files = {};
    for (const name of DATA_NAMES) {
      const bytes = readData(name);
      let text = null;
      if (bytes) {
        text = '';
        for (let i = 0; i < bytes.length; i += 4096) {
          text += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
        }
      }
      files[name] = text;
    }
    files.at = Date.now();
    try {
      localStorage.setItem(JOURNAL_KEY, JSON.stringify(files));
    } catch (e) {
      // Storage full or refused: the copy in IndexedDB is all there is.
    }
  }
  // When the data files as loaded from storage were last written (ms).
  function newestFileTime() {
    let newest = 0;
    for (const name of DATA_NAMES) {
      try {
        newest = Math.max(newest, FS.stat(DATA_FOLDER + '/' + name).mtime.getTime());
      } catch (e) {
        // No such file.
      }
    }
    return newest;
  }
  function restoreJournal() {
    let files = null;
    try {
      files = JSON.parse(localStorage.getItem(JOURNAL_KEY) || 'null');
    } catch (e) {
      files = null;
    }
    if (!files) return false;
    // A journal whose removal did not reach the disk before the browser was
    // killed is older than what storage has had since: it is not restored.
    if (typeof files.at === 'number' && files.at <= newestFileTime()) {
      try {
        localStorage.removeItem(JOURNAL_KEY);
      } catch (e) {
        // As above.
      }
      return false;
    }
    for (const name of DATA_NAMES) {
      const path = DATA_FOLDER + '/' + name;
      if (typeof files[name] === 'string') {
        const text = files[name];
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 255;
        FS.writeFile(path, bytes);
      } else if (readData(name)) {
        FS.unlink(path);
      }
    }
    return true;
  }

  // Closing the page saves a game in progress as a hangup does. The files as
  // they now stand, the newest there are, go to the journal whether or not a
  // game was saved: a copy to IndexedDB of an earlier save may still be under
  // way. Before the files are loaded there is nothing to keep.
  window.addEventListener('pagehide', () => {
    if (running) {
      running = false;
      Module._hj_web_page_closing();
    }
    if (filesLoaded) {
      writeJournal();
      syncFiles();
    }
  });
  // Hidden, the page may be ended unseen (a phone ends background tabs, a
  // logout ends the browser): the game is saved now as at a hangup, and
  // plays on when the page comes back. The same before the browser freezes
  // the page.
  function saveWhileHidden() {
    if (running && runtimeInitialized) Module._hj_web_page_hidden();
    if (filesLoaded) {
      writeJournal();
      syncFiles();
    }
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') saveWhileHidden();
  });
  document.addEventListener('freeze', saveWhileHidden);
  // A page kept in the browser's back-forward cache was ended when it was
  // left: coming back starts it anew, which resumes the saved game.
  window.addEventListener('pageshow', (e) => {
    if (e.persisted) location.reload();
  });

  // Storage the browser refuses (blocked for the page, full): said once, the
  // game plays on without keeping anything.
  let storageWarned = false;
  function storageFailed(error) {
    if (storageWarned) return;
    storageWarned = true;
    const full = error && /quota/i.test(`${error.name} ${error.message}`);
    warning.textContent = (full ? 'The browser\'s storage for this page is full'
                                : 'This browser keeps no data for this page') +
                          ': the game, the tally and the settings cannot be kept after it is closed.';
    const close = document.createElement('button');
    close.textContent = 'OK';
    close.addEventListener('click', () => {
      warning.style.display = 'none';
      canvas.focus();
    });
    warning.appendChild(close);
    warning.style.display = 'block';
  }

  // The program, hopjig.wasm, fetched with its progress on the loading line.
  async function fetchProgram(url) {
    let response;
    try {
      response = await fetch(url, { credentials: 'same-origin' });
    } catch (error) {
      throw new Error(`HOPJIG could not load hopjig.wasm (${error.message}). ${loading.serve}`);
    }
    if (!response.ok) {
      throw new Error(`HOPJIG could not load hopjig.wasm from the server (${response.status} ` +
                      `${response.statusText}): the page's folder is incomplete. Build the page ` +
                      'again ("make web") and serve the whole folder ("make serve-web").');
    }
    const total = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !response.body.getReader) return response.arrayBuffer();
    const reader = response.body.getReader();
    const parts = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received += value.length;
      loading.progress(total > 0
        ? `Loading HOPJIG\u2026 ${Math.min(99, Math.floor((100 * received) / total))} %`
        : `Loading HOPJIG\u2026 ${(received / 1048576).toFixed(1)} MB`);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }
  Module.instantiateWasm = (imports, receive) => {
    fetchProgram(locateFile('hopjig.wasm'))
      .then((bytes) => WebAssembly.instantiate(bytes, imports).catch((error) => {
        throw new Error(`HOPJIG could not start hopjig.wasm (${error.message}): it is damaged or ` +
                        'not the one of this hopjig.js. Build the page again ("make web").');
      }))
      .then((result) => {
        loading.progress('Starting HOPJIG\u2026');
        receive(result.instance, result.module);
      })
      .catch((error) => loading.fail(error.message));
    return {};
  };
  Module.onAbort = (what) => {
    const status = document.getElementById('status');
    if (!status || !status.classList.contains('failed')) {
      loading.fail(`HOPJIG stopped (${what}). Reload the page to start it again.`);
    }
  };

  // The bar at the foot of the page: a text and a button ("Play again" by
  // default, which reloads the page).
  function showNotice(text, button = null) {
    notice.textContent = text;
    if (button) {
      const press = document.createElement('button');
      press.textContent = button.text || 'Play again';
      press.addEventListener('click', button.action || (() => location.reload()));
      notice.appendChild(press);
    }
    notice.style.display = 'block';
    return notice.querySelector('button');
  }
  function hideNotice() {
    notice.style.display = 'none';
    notice.textContent = '';
  }

  // One tab at a time holds the game's files: the holder of the lock loads
  // them from storage after taking it and alone writes them back. Another
  // tab waits, says so, and may take the game over: the holder then saves,
  // stops and lets go once its copy is in storage, and the new holder loads
  // that. A holder that does not answer (a frozen tab) loses the lock
  // outright; it then writes nothing more. Without the Web Locks API (an
  // insecure address, an older browser) each tab plays on its own, as before.
  const LOCK = 'hopjig-files';
  const locks = (() => {
    try {
      return navigator.locks && typeof navigator.locks.request === 'function' ? navigator.locks : null;
    } catch (e) {
      return null;
    }
  })();
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(LOCK) : null;
  // How long a tab that takes over waits for the holder before taking the
  // lock from it.
  const TAKE_OVER_WAIT_MS = 5000;
  let holding = !locks;    // this tab may write the files
  let everHeld = false;    // this tab has had the lock
  let letGo = null;        // ends this tab's hold of the lock
  let takenOver = false;   // another tab has the game now
  let startFiles = null;   // loads the files once the lock is held

  function writable() {
    return holding && !takenOver;
  }
  // Resolves once no copy to storage is under way.
  function filesCopied() {
    return new Promise((resolve) => {
      const check = () => (syncing ? setTimeout(check, 20) : resolve());
      check();
    });
  }
  function hold() {
    if (everHeld) return undefined;
    everHeld = true;
    holding = true;
    hideNotice();
    const held = new Promise((resolve) => {
      letGo = resolve;
    });
    if (startFiles) {
      const start = startFiles;
      startFiles = null;
      start();
    }
    return held;
  }
  // The lock was taken from this tab, or it let go for another: the game
  // stops, and says so.
  function stopForOtherTab() {
    if (takenOver) return;
    takenOver = true;
    if (running) {
      running = false;
      if (runtimeInitialized) Module._hj_web_page_closing();
      wakeGame();
    }
    const here = showNotice('HOPJIG was taken over by another tab: this one has saved the game ' +
                            'and stopped.', { text: 'Play here' });
    if (ended) here.focus();
  }
  function request(options) {
    try {
      return locks.request(LOCK, options, (lock) => (lock ? hold() : undefined));
    } catch (error) {
      return Promise.reject(error);
    }
  }
  // Lets go of the lock once the files are in storage; nothing is written
  // from here on.
  function letGoOfFiles() {
    return filesCopied().then(() => {
      holding = false;
      if (letGo) letGo();
      letGo = null;
    });
  }
  function takeFiles(start) {
    startFiles = start;
    if (!locks) {
      holding = false;
      hold();
      return;
    }
    const waiting = new AbortController();
    let asked = false;
    const lost = (error) => {
      if (error && error.name === 'AbortError') {
        if (holding) stopForOtherTab();
      } else if (!everHeld) {
        // No locks here (an opaque origin has no storage either): play alone.
        hold();
      }
    };
    request({ ifAvailable: true }).then(() => {
      if (everHeld) return;
      // Open elsewhere: wait for the lock, and offer to take it over.
      loading.done();
      showNotice('HOPJIG is open in another tab or window of this browser, which holds the ' +
                 'saved game, the tally and the settings.', { text: 'Play here', action: takeOver });
      request({ signal: waiting.signal }).catch(lost);
    }, lost);
    function takeOver() {
      if (asked || everHeld) return;
      asked = true;
      showNotice('Waiting for the other tab to save the game\u2026');
      if (channel) channel.postMessage('take-over');
      setTimeout(() => {
        if (everHeld) return;
        waiting.abort();
        request({ steal: true }).catch(lost);
      }, TAKE_OVER_WAIT_MS);
    }
  }
  if (channel) {
    channel.onmessage = (message) => {
      if (message.data !== 'take-over' || !holding || takenOver || !letGo) return;
      // Save and stop, then let go once the save is in storage.
      if (running) {
        running = false;
        if (runtimeInitialized) Module._hj_web_page_closing();
        wakeGame();
      }
      syncFiles();
      letGoOfFiles().then(stopForOtherTab);
    };
  }

  Module.hopjigPage = {
    gestureListeners: gestureListeners,
    hasEvents: () => events.length > 0,
    nextEvent(numbers, text, textSize) {
      const event = events.shift();
      if (!event) return 0;
      if (event.kind === 1) {
        HEAP32[numbers >> 2] = event.modifiers;
        stringToUTF8(event.key, text, textSize);
      } else {
        HEAP32[numbers >> 2] = event.x;
        HEAP32[(numbers >> 2) + 1] = event.y;
        HEAP32[(numbers >> 2) + 2] = event.buttons;
        HEAP32[(numbers >> 2) + 3] = event.tap ? 1 : 0;
      }
      return event.kind;
    },
    show(pixels, width, height, x, y, w, h) {
      if (picture.width !== width || picture.height !== height) {
        picture.width = width;
        picture.height = height;
        layout();
      }
      if (!image || image.width !== w || image.height !== h) image = pictureContext.createImageData(w, h);
      const data = image.data;
      let out = 0;
      for (let row = 0; row < h; ++row) {
        let from = (pixels >> 2) + (y + row) * width + x;
        for (let col = 0; col < w; ++col, ++from) {
          const p = HEAPU32[from];
          data[out++] = (p >>> 16) & 255;
          data[out++] = (p >>> 8) & 255;
          data[out++] = p & 255;
          data[out++] = 255;
        }
      }
      pictureContext.putImageData(image, x, y);
      if (!shown) {
        shown = true;
        loading.done();
      }
      context.drawImage(picture, x, y, w, h, x * scale, y * scale, w * scale, h * scale);
    },
    // The picture's size in dots and the device pixels a dot (for tests).
    pictureSize: () => ({ width: picture.width, height: picture.height, scale: scale }),
    wait(ms) {
      return new Promise((resolve) => {
        if (ms <= 0) {
          // A turn for the browser without the delay of a timer.
          turnOver = resolve;
          turn.port2.postMessage(0);
          return;
        }
        const timer = setTimeout(() => {
          wake = null;
          resolve();
        }, ms);
        wake = () => {
          clearTimeout(timer);
          resolve();
        };
      });
    },
    letters(text, textSize) {
      const letters = new URLSearchParams(location.search).get('letters') || '';
      return stringToUTF8(letters, text, textSize);
    },
    filesChanged: syncFiles,
    ended() {
      running = false;
      ended = true;
      const again = takenOver
        ? notice.querySelector('button')
        : showNotice('HOPJIG has ended.', { text: 'Play again' });
      if (again) again.focus();
      // Its files are in storage: a tab waiting for them may start.
      if (!takenOver) letGoOfFiles();
    },
    // The screen as text, 25 lines (for tests and assistive tools).
    screenText: () => (runtimeInitialized ? UTF8ToString(Module._hj_web_screen_text()) : ''),
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(DATA_FOLDER);
    FS.mount(IDBFS, {}, DATA_FOLDER);
    // Where the help looks beside the program.
    try {
      FS.symlink('/page/hopjig', '/proc/self/exe');
    } catch (e) {
      // Without it the help finds no document and says so.
    }
    addRunDependency('hopjig-files');
    takeFiles(() => {
      FS.syncfs(true, (error) => {
        if (error) storageFailed(error);
        if (restoreJournal()) syncFiles();
        filesLoaded = true;
        running = true;
        removeRunDependency('hopjig-files');
      });
    });
  });
  Module.canvas = canvas;
  layout();
})();
