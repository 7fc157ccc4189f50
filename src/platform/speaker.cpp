/*
 * Keeps a timeline of notes on the machine's clock and passes each to the sink as it is queued.
 * Sound and Play both go through Enqueue, while Prune drops finished notes from the front.
 */
#include "platform/speaker.h"

#include <algorithm>

#include "platform/machine.h"

namespace hj {

Speaker::Speaker(Machine& machine) : machine_(machine) {}

void Speaker::Sound(double frequency_hz, double ticks) {
    const double length = ticks / kTicksPerSecond;
    Enqueue(std::max(frequency_hz, 0.0), length, length);
}

void Speaker::Tone(double frequency_hz, double ticks, double restTicks) {
    Sound(frequency_hz, ticks);
    Sound(0, restTicks);
}

void Speaker::Play(std::string_view melody) {
    for (const MelodyNote& note : ParseMelody(melody, music_)) {
        Enqueue(note.frequency_hz, note.sounded_s, note.slot_s);
    }
    if (!music_.background) machine_.WaitMusic();
}

int Speaker::NotesQueued() {
    Prune(machine_.Now());
    return static_cast<int>(queue_.size());
}

void Speaker::Enqueue(double frequency_hz, double sounded_s, double slot_s) {
    // Written as a negation, the test turns away NaN as well as zero and negative slots.
    if (!(slot_s > 0)) return;
    // A full queue waits for room, servicing events meanwhile.
    while (NotesQueued() >= kMaxQueued) machine_.Idle();
    // After a silence queueEnd_ lies in the past, and the note starts now instead.
    const double start = std::max(queueEnd_, machine_.Now());
    Note note{frequency_hz, start, sounded_s};
    queue_.push_back({note, start + slot_s});
    queueEnd_ = start + slot_s;
    if (sink_) sink_->Queue(note);
}

void Speaker::Prune(double now) {
    while (!queue_.empty() && queue_.front().end_s <= now) queue_.pop_front();
}

}  // namespace hj
