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
  const notice = document.getElementById('notice');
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
  // that fits beside the keys bar is taken; only where it would leave a page
  // smaller than the picture (a phone) much of its room unused does the
  // picture shrink to fit, smoothed, which reads better than dots dropped.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const roomWidth = window.innerWidth;
    const roomHeight = window.innerHeight - (keysBar ? keysBar.offsetHeight : 0);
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
    push({ kind: 2, x: x, y: y, buttons: buttons });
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
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, () => {
      syncing = false;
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
  function readData(name) {
    try {
      return FS.readFile(DATA_FOLDER + '/' + name);
    } catch (e) {
      return null;
    }
  }
  function writeJournal() {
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
    try {
      localStorage.setItem(JOURNAL_KEY, JSON.stringify(files));
    } catch (e) {
      // Storage full or refused: the copy in IndexedDB is all there is.
    }
  }
  function restoreJournal() {
    let files = null;
    try {
      files = JSON.parse(localStorage.getItem(JOURNAL_KEY) || 'null');
    } catch (e) {
      files = null;
    }
    if (!files) return false;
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
  // A page kept in the browser's back-forward cache was ended when it was
  // left: coming back starts it anew, which resumes the saved game.
  window.addEventListener('pageshow', (e) => {
    if (e.persisted) location.reload();
  });

  function showNotice(text, withReload) {
    notice.textContent = text;
    if (withReload) {
      const again = document.createElement('button');
      again.textContent = 'Play again';
      again.addEventListener('click', () => location.reload());
      notice.appendChild(again);
    }
    notice.style.display = 'block';
    return notice.querySelector('button');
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
      const again = showNotice('HOPJIG has ended.', true);
      if (again) again.focus();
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
    FS.syncfs(true, () => {
      if (restoreJournal()) syncFiles();
      filesLoaded = true;
      running = true;
      removeRunDependency('hopjig-files');
    });
  });
  Module.canvas = canvas;
  layout();
})();
