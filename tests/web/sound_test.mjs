// The web page's sound in a real browser: Debian's Chromium (or Firefox ESR
// with --browser firefox), headless, driven
// by puppeteer-core. The page gets a real key press as its first gesture,
// the game plays its tones and a melody, and what the page's AudioContext
// sends to its speakers is recorded (a recorder on the audio thread, tapped
// in where the page connects to the destination) and compared with the
// notes the game queued: each tone present, at its pitch and length, in
// order, at its time; nothing from before the gesture; silence without
// sound (the letter S) and after F2. Times are taken on the audio clock as
// the audio thread counts it, against the wall clock: the page's thread
// may read a stale currentTime (Firefox, after a long task), and a test
// device's clock may run apart from the machine's (Firefox's mock device
// falls behind it by about two per cent, more under load).
//
//   node tests/web/sound_test.mjs PAGE_FOLDER [--browser firefox]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { serveFolder } from '../../tools/web/serve.mjs';
import { browserName, launchBrowser } from './browser.mjs';

const pageFolder = process.argv[2];
const browserKind = browserName();

// ---- In the page: the recorder and the log of queued notes ----

// Runs in the page before its own scripts. Whatever is connected to an
// AudioContext's destination is also fed to a recorder on the audio thread,
// which posts every rendered sample with its frame number and the wall
// clock (Date.now()) at which each block of 128 was rendered; every note the
// game queues is logged with the wall clock at that moment.
function instrumentPage() {
  const recorderSource = `
    class Recorder extends AudioWorkletProcessor {
      constructor() {
        super();
        this.chunk = new Float32Array(4096);
        this.walls = new Float64Array(4096 / 128);  // when each block was rendered
        this.filled = 0;
        this.frame = 0;      // the frame of the chunk's first sample
        this.expected = -1;  // the frame of the next call, once called
      }
      process(inputs) {
        const channel = inputs[0].length > 0 ? inputs[0][0] : null;
        // The frame this call renders: right after the last one, unless the
        // browser skipped calls (as it does while the recorder starts up; the
        // chunk so far goes on its own). A frame number that repeats one
        // already seen is taken as the next.
        let frame = currentFrame;
        if (this.expected >= 0 && frame < this.expected) frame = this.expected;
        if (this.expected >= 0 && frame > this.expected && this.filled > 0) this.flush();
        if (this.filled === 0) this.frame = frame;
        this.expected = frame + 128;
        this.walls[this.filled / 128] = Date.now();
        for (let i = 0; i < 128; ++i) this.chunk[this.filled++] = channel ? channel[i] : 0;
        if (this.filled === this.chunk.length) this.flush();
        return true;
      }
      flush() {
        this.port.postMessage({ frame: this.frame, samples: this.chunk.slice(0, this.filled),
                                walls: this.walls.slice(0, this.filled / 128) });
        this.filled = 0;
      }
    }
    registerProcessor('recorder', Recorder);`;
  const test = {
    context: null,
    ready: false,
    chunks: [],
    notes: [],
    busyMs: 0,
  };
  window.soundTest = test;
  // The audio clock as the page reads it. Firefox updates currentTime between
  // tasks, and a task that follows a long one may still read the time from
  // before it (it did in about one run in five under load): here the clock
  // reads so in either browser from the start of the busy stretch below to
  // the end of the task that queues the next notes after it.
  const readTime = Object.getOwnPropertyDescriptor(BaseAudioContext.prototype, 'currentTime').get;
  let staleTime = null;
  let staleUntilQueue = false;
  Object.defineProperty(BaseAudioContext.prototype, 'currentTime', {
    configurable: true,
    enumerable: true,
    get() {
      return staleTime !== null ? staleTime : readTime.call(this);
    },
  });
  const connect = AudioNode.prototype.connect;
  let tapInput = null;
  AudioNode.prototype.connect = function (target, ...rest) {
    const result = connect.call(this, target, ...rest);
    if (target instanceof AudioDestinationNode) {
      const context = this.context;
      if (!tapInput) {
        test.context = context;
        tapInput = context.createGain();
        const url = URL.createObjectURL(new Blob([recorderSource], { type: 'text/javascript' }));
        context.audioWorklet.addModule(url).then(() => {
          const recorder = new AudioWorkletNode(context, 'recorder', {
            numberOfInputs: 1,
            numberOfOutputs: 1,
            outputChannelCount: [1],
            channelCount: 1,
            channelCountMode: 'explicit',
          });
          recorder.port.onmessage = (e) => test.chunks.push(e.data);
          connect.call(tapInput, recorder);
          // A source of zeros keeps the recorder's input live through silence,
          // so that it is called for every frame.
          const zeros = context.createConstantSource();
          zeros.offset.value = 0;
          connect.call(zeros, recorder);
          zeros.start();
          connect.call(recorder, context.destination);
          test.ready = true;
        });
      }
      connect.call(this, tapInput);
    }
    return result;
  };
  // The game's notes, as they reach the page's sound.
  const wrap = () => {
    if (!window.Module || !Module.hopjigSound) return false;
    const sound = Module.hopjigSound;
    const queue = sound.queue;
    sound.queue = function (frequency, start, length, now) {
      const context = test.context;
      test.notes.push({
        frequency,
        start,
        length,
        now,
        audioNow: context ? context.currentTime : null,
        wall: Date.now(),
        recording: test.ready,
      });
      queue.call(sound, frequency, start, length, now);
      if (staleUntilQueue) {
        // The task that queued these notes ends; the clock catches up.
        staleUntilQueue = false;
        setTimeout(() => {
          staleTime = null;
        }, 0);
      }
      if (test.busyMs > 0) {
        // The page's thread stays busy in the task after the game's turn
        // (the next thing the browser runs): the notes queued until then are
        // left to the audio clock. (Firefox hands the notes to its audio
        // thread only when the task that queued them is over, as the game's
        // turns are: a busy loop within that task would hold them back.)
        const ms = test.busyMs;
        test.busyMs = 0;
        setTimeout(() => {
          const from = Date.now();
          staleTime = readTime.call(test.context);
          const until = performance.now() + ms;
          while (performance.now() < until) {
            // busy, as a long stretch of the computer's search
          }
          test.busy = { from, to: Date.now() };
          staleUntilQueue = true;
          setTimeout(() => {
            staleTime = null;
          }, 1000);
        }, 0);
      }
    };
    return true;
  };
  if (!wrap()) {
    const timer = setInterval(() => {
      if (wrap()) clearInterval(timer);
    }, 5);
  }
}

// The recording as one array from the frame of its first sample, with the
// stretches the recorder was not called for (silence in the array).
async function recording(page) {
  const { chunks, rate } = await page.evaluate(() => {
    const test = window.soundTest;
    return {
      chunks: test.chunks.map((chunk) => {
        const bytes = new Uint8Array(chunk.samples.buffer, chunk.samples.byteOffset,
                                     chunk.samples.byteLength);
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) {
          text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        }
        return { frame: chunk.frame, base64: btoa(text), walls: Array.from(chunk.walls) };
      }),
      rate: test.context.sampleRate,
    };
  });
  assert.ok(chunks.length > 0, 'the recorder ran');
  const parts = chunks.map(({ frame, base64, walls }) => {
    const bytes = Buffer.from(base64, 'base64');
    return { frame, walls, samples: new Float32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4) };
  });
  // The audio clock against the wall clock: the frames rendered by each
  // wall-clock millisecond.
  const clock = [];
  for (const part of parts) {
    part.walls.forEach((wall, block) => {
      const frame = part.frame + 128 * (block + 1);
      if (clock.length > 0 && clock[clock.length - 1].wall >= wall) {
        clock[clock.length - 1].frame = Math.max(clock[clock.length - 1].frame, frame);
      } else {
        clock.push({ wall, frame });
      }
    });
  }
  const first = parts[0].frame;
  const last = parts[parts.length - 1];
  const samples = new Float32Array(last.frame + last.samples.length - first);
  const missing = [];
  let end = first;
  for (const part of parts) {
    if (part.frame > end) missing.push({ from: end / rate, to: part.frame / rate });
    samples.set(part.samples, part.frame - first);
    end = part.frame + part.samples.length;
  }
  // The audio time at a wall-clock moment: what had been rendered by then,
  // and how far the next render was (the time is known to within that).
  const audioAt = (wall) => {
    let low = 0;
    let high = clock.length;
    while (low < high) {
      const mid = (low + high) >> 1;
      if (clock[mid].wall <= wall) low = mid + 1;
      else high = mid;
    }
    assert.ok(low > 0 && low < clock.length, `the recorder ran around the wall-clock moment ${wall}`);
    return { time: clock[low - 1].frame / rate, within: (clock[low].wall - clock[low - 1].wall) / 1000 };
  };
  return { first, rate, samples, missing, audioAt };
}

// ---- What was heard ----

const SOUNDING = 0.02;    // above this a sample is sound (the page plays at about 0.18)
const GAP_S = 0.001;      // silence this long parts two sounds

// The stretches of sound in a recording, in audio-clock seconds.
function soundsHeard({ first, rate, samples }) {
  const sounds = [];
  const gap = Math.round(GAP_S * rate);
  let begin = -1;
  let last = -1;
  for (let i = 0; i < samples.length; ++i) {
    if (Math.abs(samples[i]) <= SOUNDING) continue;
    if (begin >= 0 && i - last > gap) {
      sounds.push({ begin: (first + begin) / rate, end: (first + last + 1) / rate });
      begin = -1;
    }
    if (begin < 0) begin = i;
    last = i;
  }
  if (begin >= 0) sounds.push({ begin: (first + begin) / rate, end: (first + last + 1) / rate });
  return sounds;
}

// The pitch between two audio times, from the spacing of the wave's zero
// crossings (interpolated between samples).
function pitchBetween({ first, rate, samples }, from, to) {
  const crossings = [];
  const begin = Math.ceil(from * rate) - first;
  const end = Math.floor(to * rate) - first;
  for (let i = Math.max(begin, 1); i <= end && i < samples.length; ++i) {
    const a = samples[i - 1];
    const b = samples[i];
    if ((a < 0 && b >= 0) || (a >= 0 && b < 0)) crossings.push(i - 1 + a / (a - b));
  }
  if (crossings.length < 3) return null;
  const halfPeriod = (crossings[crossings.length - 1] - crossings[0]) / (crossings.length - 1) / rate;
  return 1 / (2 * halfPeriod);
}

// The queued notes as the sounds they make: audible notes that follow one
// another without a gap sound as one.
function soundsQueued(notes) {
  const sounds = [];
  let previous = null;
  for (const note of notes) {
    const joined = previous !== null && Math.abs(note.start - (previous.start + previous.length)) < 1e-9;
    if (note.frequency > 0) {
      const last = sounds[sounds.length - 1];
      if (joined && previous.frequency > 0) {
        last.notes.push(note);
        last.length += note.length;
      } else {
        sounds.push({ start: note.start, length: note.length, notes: [note], joined });
      }
    }
    previous = note;
  }
  return sounds;
}

// Sounds as "start+length" in seconds, heard (audio clock) or queued (machine
// clock).
function describeSounds(sounds) {
  return sounds
    .map((s) => (s.begin !== undefined ? [s.begin, s.end - s.begin] : [s.start, s.length]))
    .map(([start, length]) => `${start.toFixed(4)}+${length.toFixed(4)}`)
    .join(' ');
}

// Every queued sound heard whole, at its pitch, in order and on time, and
// nothing else.
function assertHeardAsQueued(recorded, notes) {
  const heard = soundsHeard(recorded);
  const queued = soundsQueued(notes);
  assert.equal(heard.length, queued.length,
               `${queued.length} sounds queued, ${heard.length} heard: queued ${describeSounds(queued)}; ` +
               `heard ${describeSounds(heard)}`);
  const rate = recorded.rate;
  const measured = [];
  const lags = [];
  for (let k = 0; k < queued.length; ++k) {
    const want = queued[k];
    const got = heard[k];
    const what = `sound ${k + 1} (${want.notes.map((n) => n.frequency).join(', ')} Hz)`;
    // Whole: its length to about a sample (the threshold cuts the wave's
    // first rise).
    assert.ok(Math.abs(got.end - got.begin - want.length) <= 3 / rate,
              `${what} lasts ${(got.end - got.begin) * 1000} ms, queued ${want.length * 1000} ms`);
    // Each note at its pitch, away from its edges.
    const pitches = [];
    let at = got.begin;
    for (const note of want.notes) {
      const margin = Math.min(0.0005, note.length / 8);
      const pitch = pitchBetween(recorded, at + margin, at + note.length - margin);
      assert.ok(pitch !== null, `${what}: a note of ${note.frequency} Hz has no wave`);
      assert.ok(Math.abs(pitch / note.frequency - 1) < 0.01,
                `${what}: a note of ${note.frequency} Hz sounds at ${pitch.toFixed(1)} Hz`);
      pitches.push(pitch);
      at += note.length;
    }
    // On time: about the page's constant latency after its time on the
    // machine clock, as the audio clock stood when it was queued; never
    // before it.
    const first = want.notes[0];
    const queuedAt = recorded.audioAt(first.wall);
    const lag = got.begin - (queuedAt.time + (first.start - first.now));
    lags.push({ lag, within: queuedAt.within });
    assert.ok(lag >= -queuedAt.within && lag < 0.1, `${what} sounds ${(lag * 1000).toFixed(1)} ms after its time`);
    measured.push(`${want.notes.map((n) => n.frequency.toFixed(1)).join(' ')} Hz queued, ` +
                  `${pitches.map((p) => p.toFixed(1)).join(' ')} Hz heard; ` +
                  `${(want.length * 1000).toFixed(2)} ms queued, ` +
                  `${((got.end - got.begin) * 1000).toFixed(2)} ms heard; ` +
                  `${(lag * 1000).toFixed(1)} ms after its time`);
    if (k > 0) {
      // The spacing of sounds: exact within a sequence queued together (a
      // tone, its rest, the next tone); between sounds queued on their own
      // as the audio clock moved between their queueing, within the page's
      // tolerance (and how well the clock was known at those moments).
      const spacing = got.begin - heard[k - 1].begin;
      if (want.joined) {
        const queuedSpacing = want.start - queued[k - 1].start;
        assert.ok(Math.abs(spacing - queuedSpacing) <= 2 / rate,
                  `${what} starts ${(spacing * 1000).toFixed(2)} ms after the one before, queued ` +
                  `${(queuedSpacing * 1000).toFixed(2)} ms`);
      } else {
        const drift = lags[k].lag - lags[k - 1].lag;
        assert.ok(Math.abs(drift) <= 0.025 + lags[k].within + lags[k - 1].within,
                  `${what} starts ${(drift * 1000).toFixed(2)} ms off the spacing the audio clock ` +
                  `gave it (${(spacing * 1000).toFixed(2)} ms after the one before)`);
      }
    }
  }
  return { heard, measured };
}

function assertSilent(recorded, from, what) {
  const start = Math.max(0, Math.ceil(from * recorded.rate) - recorded.first);
  let loudest = 0;
  for (let i = start; i < recorded.samples.length; ++i) {
    loudest = Math.max(loudest, Math.abs(recorded.samples[i]));
  }
  assert.ok(recorded.samples.length - start > recorded.rate / 2, `${what}: half a second recorded`);
  assert.ok(loudest < 1e-4, `${what}: silent, but a sample reaches ${loudest}`);
}

// ---- The screen ----

async function waitScreen(page, want, timeout = 30000) {
  await page
    .waitForFunction(
      (want) => {
        try {
          return Module.hopjigPage.screenText().includes(want);
        } catch {
          return false;
        }
      },
      { polling: 25, timeout },
      want,
    )
    .catch(async (error) => {
      const text = await page.evaluate(() => Module.hopjigPage.screenText()).catch(() => '');
      throw new Error(`the screen did not show "${want}":\n${text}\n${error.message}`);
    });
}

async function answer(page, question, keys) {
  await waitScreen(page, question);
  await new Promise((resolve) => setTimeout(resolve, 150));
  await page.keyboard.type(keys);
}

async function pause(ms) {
  await new Promise((resolve) => setTimeout(resolve, ms));
}

// The title and its tone, then Space: the page's first gesture.
async function passTitle(page) {
  await waitScreen(page, 'PRESS SPACE BAR TO BEGIN-');
  await pause(300);
  assert.equal(await page.evaluate(() => window.soundTest.context), null,
               'no sound is started before the first key');
  await page.keyboard.press(' ');
  await page.waitForFunction(() => window.soundTest.ready, { polling: 10, timeout: 10000 });
}

// The questions of a plain 4 x 4 game at level 2, up to the first move.
async function answerQuestions(page) {
  await answer(page, 'NO. OF BOARD ROWS (4,5,6)?', '4');
  await answer(page, 'NO. OF BOARD COLS (4,5,6,7,8)?', '4');
  await answer(page, 'HOP JIG TWO (Y/N)?', 'n');
  await answer(page, 'ROOK OPTION (Y/N)?', 'n');
  await answer(page, 'QUEEN OPTION (Y/N)?', 'n');
  await answer(page, 'ALLOW COMPUTER TO OFFER DRAWS (Y/N)?', 'n');
  await answer(page, 'DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)?', '2');
  await waitScreen(page, 'YOUR MOVE?');
}

// Two keyboard players, a plain 4 x 4 game at level 2, up to the first move.
async function reachFirstMove(page) {
  await waitScreen(page, 'NO. OF BOARD ROWS (4,5,6)?');
  await page.keyboard.press('F4');
  await waitScreen(page, 'F4:BLACK=KBD');
  await answerQuestions(page);
  await pause(300);
}

// "!" and Y: the abort melody, with the game's thread kept busy for 300 ms
// from its first turn for the browser after queueing it, and the audio
// clock read stale in the task after (the end of the game's melody is
// queued there); then the end of the game with its melody and tone, and a
// key for the next game.
async function abortAndRestart(page) {
  await page.keyboard.type('!');
  await waitScreen(page, 'ABORT GAME AND START ANOTHER (Y/N)?');
  await pause(300);
  await page.evaluate(() => {
    window.soundTest.busyMs = 300;
  });
  await page.keyboard.type('y');
  await waitScreen(page, 'PRESS ANY KEY FOR NEXT GAME');
  await pause(500);
  await page.keyboard.press(' ');
  await waitScreen(page, 'NO. OF BOARD ROWS (4,5,6)?');
}

// ---- The tests ----

describe('the web page sound', () => {
  let server;
  let browser;
  let chromiumRun;

  before(async () => {
    assert.ok(pageFolder && fs.existsSync(path.join(pageFolder, 'hopjig.js')),
              'usage: node tests/web/sound_test.mjs PAGE_FOLDER (the built page)');
    server = await serveFolder(pageFolder, 0);
    chromiumRun = await launchBrowser(browserKind, 'hopjig-sound-');
    browser = chromiumRun.browser;
  });

  after(async () => {
    await chromiumRun?.close();
    server?.server.close();
  });

  // Each page in its own storage: no saved game carries over.
  async function openPage(query = '') {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(instrumentPage);
    await page.goto(server.url + query);
    return { context, page };
  }

  it('plays the tones and a melody as queued, none from before the first key, none after F2', async (t) => {
    const { context, page } = await openPage();
    try {
      await passTitle(page);
      await reachFirstMove(page);
      await abortAndRestart(page);
      // Sound off: the questions of the next game and its first prompt.
      await page.keyboard.press('F2');
      await waitScreen(page, 'F2=SOUND');
      const mutedWall = await page.evaluate(() => Date.now());
      await answerQuestions(page);
      await pause(800);

      const notes = await page.evaluate(() => window.soundTest.notes);
      // The title's tone came before the first key: queued, never heard.
      const early = notes.filter((n) => n.audioNow === null);
      assert.deepEqual(early.filter((n) => n.frequency > 0).map((n) => n.frequency), [50],
                       'the title tone is queued before the first key');
      const late = notes.filter((n) => n.audioNow !== null);
      assert.ok(late.every((n) => n.recording), 'every note after the first key is recorded');
      const recorded = await recording(page);
      const mutedAt = recorded.audioAt(mutedWall).time;
      for (const gap of recorded.missing) {
        assert.ok(gap.to < late[0].audioNow, `the recorder missed ${gap.from}-${gap.to} s`);
      }
      const { heard, measured } = assertHeardAsQueued(recorded, late);
      for (const line of measured) t.diagnostic(line);
      // What the road plays: the level question, the turn, the move prompt,
      // the abort question, its melody of seven notes, the end of the game's
      // melody of nine and its tone.
      const queued = soundsQueued(late);
      assert.deepEqual(queued.map((s) => s.notes.length), [1, 1, 1, 1, 7, 9, 1]);
      assert.equal(queued[0].notes[0].frequency, 432);
      assert.equal(queued[3].notes[0].frequency, 1600);
      // The melodies at the pitches of their notes (octave 3 starts at middle
      // C): G#, G, F#, F, E, D, C of octave 3, then C of octaves 3 and 4 in turn.
      const pitches = (sound) => sound.notes.map((n) => Math.round(n.frequency * 100) / 100);
      assert.deepEqual(pitches(queued[4]), [415.3, 392, 369.99, 349.23, 329.63, 293.66, 261.63]);
      assert.deepEqual(pitches(queued[5]), [261.63, 523.25, 261.63, 523.25, 261.63, 523.25,
                                            261.63, 523.25, 261.63]);
      // The abort melody played while the page's thread was busy.
      const busyWall = await page.evaluate(() => window.soundTest.busy);
      const busy = { from: recorded.audioAt(busyWall.from).time, to: recorded.audioAt(busyWall.to).time };
      assert.ok(busy.from <= heard[4].begin && heard[4].end <= busy.to,
                `the melody (${heard[4].begin}-${heard[4].end} s) within the busy stretch ` +
                `(${busy.from}-${busy.to} s)`);
      assert.ok(heard[heard.length - 1].end < mutedAt + 0.1, 'the melody ended before F2');
      assertSilent(recorded, mutedAt + 0.1, 'after F2');
    } finally {
      await context.close();
    }
  });

  it('stays silent with the letter S', async () => {
    const { context, page } = await openPage('?letters=s');
    try {
      await passTitle(page);
      await reachFirstMove(page);
      await abortAndRestart(page);
      const notes = await page.evaluate(() => window.soundTest.notes);
      assert.deepEqual(notes, [], 'no note is queued');
      assertSilent(await recording(page), 0, 'the whole game');
    } finally {
      await context.close();
    }
  });
});
