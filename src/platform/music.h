#pragma once
// The PC speaker's music notation, parsed into notes.
#include <string_view>
#include <vector>

namespace hj {

// Settings that persist from one melody to the next.
struct MusicState {
    int tempo = 120;           // quarter notes a minute, 32..255
    int length = 4;            // default note length, 1..64
    int octave = 4;            // 0..6
    double style = 7.0 / 8.0;  // part of a slot that sounds: ML 1, MN 7/8, MS 3/4
    bool background = false;   // MB (true) or MF
};

struct MelodyNote {
    double frequency_hz = 0;  // 0 for a pause
    double sounded_s = 0;     // how long the tone sounds
    double slot_s = 0;        // how long until the next note starts
};

// Frequency of note number n (1..84). Note 1 is O0 C; octave 3 starts at
// middle C (note 37, 261.63 Hz), and O3 A, note 46, is 440 Hz.
double NoteFrequency(int n);

// Parses `melody`, updating `state`, and returns its notes. Parsing stops at
// the first fault; the notes before it are returned.
std::vector<MelodyNote> ParseMelody(std::string_view melody, MusicState& state);

}  // namespace hj
