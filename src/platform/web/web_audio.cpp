#include "platform/web/web_audio.h"

#include <emscripten.h>

// The page's sound (web_sound.js) schedules the note on the browser's audio
// clock; `now` is the machine time it was queued at.
EM_JS(void, hj_web_sound, (double frequency, double start, double length, double now),
      { Module.hopjigSound.queue(frequency, start, length, now); });

namespace hj {

void WebAudio::Queue(const Note& note) {
    hj_web_sound(note.frequency_hz, note.start_s, note.length_s, clock_());
}

}  // namespace hj
