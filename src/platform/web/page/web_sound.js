// The speaker through Web Audio: every note the game queues is scheduled at
// once on the audio clock as a square wave, so it plays whole and on time
// while the page's thread is busy with the game. The game calls in through
// Module.hopjigSound; sound starts at the player's first key, click or touch.
(function () {
  'use strict';
  // Notes sound a constant latency after their time on the machine clock, so
  // that a note starting "now" is still ahead of what the browser has
  // rendered: at least this long, or two of the device's buffers.
  const LEAST_LATENCY_S = 0.05;
  // The native back end's loudness: well below full scale.
  const VOLUME = 6000 / 32768;

  let context = null;
  let output = null;
  let latency = LEAST_LATENCY_S;
  // A sound queued on its own moves to the clock only when the two have
  // drifted this far apart; the notes of one sound never move apart.
  let tolerance = latency / 4;
  let offset = null;          // audio time minus machine time of the notes scheduled
  let queuedEnd = -Infinity;  // machine time where the last queued note ends
  let scheduledEnd = 0;       // audio time where the last scheduled note ends
  // The last reading of the audio clock that kept pace with the machine
  // clock: [performance.now() in s, currentTime].
  let trusted = null;
  // A reading is checked against the trusted one up to this long after it,
  // and the clock read this often while it runs.
  const STALE_S = 1;
  const READ_MS = 50;

  function running() {
    return context !== null && context.state === 'running';
  }

  function start() {
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return;
    try {
      context = new AudioContextClass({ latencyHint: 'interactive' });
    } catch (e) {
      return;  // no sound device: the game plays silently
    }
    latency = Math.max(LEAST_LATENCY_S, 2 * (context.baseLatency || 0));
    tolerance = latency / 4;
    output = context.createGain();
    output.gain.value = VOLUME;
    output.connect(context.destination);
    // A clock that stopped (suspended) keeps no pace to check against.
    context.addEventListener('statechange', () => {
      trusted = null;
    });
    setInterval(() => {
      if (running()) audioTime();
    }, READ_MS);
    resume();
  }
  // Firefox updates currentTime between the page's tasks, and the first task
  // after a long one (a pause of the browser, a slow script, a key pressed
  // meanwhile) may still read the time from before it: a note scheduled from
  // that reading would be due in the past, cut or lost. A reading that has
  // fallen behind the trusted one, moved on by the machine time since, by
  // more than the tolerance is taken as stale, and the trusted one stands
  // for it. The clock is also read on a timer, so that the trusted reading
  // is recent when a long task starts.
  function audioTime() {
    const machine = performance.now() / 1000;
    const time = context.currentTime;
    if (trusted !== null && machine - trusted[0] <= STALE_S) {
      const predicted = trusted[1] + (machine - trusted[0]);
      if (time < predicted - tolerance) return predicted;
    }
    trusted = [machine, time];
    return time;
  }
  function resume() {
    if (context && !running() && context.state !== 'closed') context.resume().catch(() => {});
  }
  Module.hopjigPage.gestureListeners.push(start);
  // A browser may start the sound only at a later gesture (some take a touch's
  // end, not its start), or suspend it meanwhile: every gesture asks again.
  for (const type of ['keydown', 'pointerup', 'touchend']) {
    window.addEventListener(type, resume, true);
  }

  Module.hopjigSound = {
    // A note of `frequency` Hz (0: a rest) from machine time `start` for
    // `length` seconds, queued at machine time `now`.
    queue(frequency, start, length, now) {
      if (!(length > 0)) return;
      // Queued to start where the one before ends: a tone's rest, the next
      // note of a melody.
      const joined = start <= queuedEnd;
      queuedEnd = start + length;
      if (!running()) {
        // Not heard; nothing waits to play later.
        offset = null;
        return;
      }
      const audioNow = audioTime();
      let begin;
      if (joined && offset !== null) {
        begin = scheduledEnd;  // on the same sample as the note before ends
      } else {
        const fresh = audioNow + latency - now;
        if (offset === null || Math.abs(fresh - offset) > tolerance) offset = fresh;
        // The silence before a sound queued on its own gives way, so that it
        // never overlaps the one before.
        begin = Math.max(start + offset, scheduledEnd);
      }
      // A note whose time has already been rendered (the audio clock stalled)
      // starts now, late but whole, and the notes joined to it follow it.
      begin = Math.max(begin, audioNow);
      offset = begin - start;
      scheduledEnd = begin + length;
      // Rests, and tones beyond what the rate can carry, are silence.
      if (!(frequency > 0 && frequency < context.sampleRate / 2)) return;
      const oscillator = context.createOscillator();
      oscillator.type = 'square';
      oscillator.frequency.value = frequency;
      oscillator.connect(output);
      oscillator.start(begin);
      oscillator.stop(scheduledEnd);
    },
  };
})();
