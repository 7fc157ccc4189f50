/*
 * Turns a melody string into timed notes in one pass from left to right. ParseMelody takes a
 * command letter from MelodyReader, reads its arguments through the same reader, and either
 * changes the caller's MusicState or appends a note. Times are worked out as each note is added,
 * so a setting affects the notes after it. At a fault the notes so far are returned, and settings
 * already changed stay changed for the next melody.
 */
#include "platform/music.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace hj {
namespace {

// Semitones above C, which starts the octave; A and B therefore have the largest values.
constexpr int kSemitoneOfLetter[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
// 12 * 6 + 11 + 1, by the numbering ParseMelody uses.
constexpr int kHighestNote = 84;                              // B of octave 6

// Reads the text of a melody left to right, skipping blanks.
class MelodyReader {
  public:
    explicit MelodyReader(std::string_view text) : text_(text) {}

    bool AtEnd() {
        SkipBlanks();
        return pos_ >= text_.size();
    }
    // Must not be called at the end, as it reads without a bounds check; callers ask AtEnd or Peek
    // first. The cast to unsigned char is needed because toupper is undefined for negative values.
    char Next() {
        SkipBlanks();
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
    }
    // The '\0' at the end matches no digit, dot or accidental, so callers need no separate end
    // test.
    char Peek() {
        SkipBlanks();
        if (pos_ >= text_.size()) return '\0';
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_])));
    }
    // A decimal number, if one follows.
    std::optional<int> Number() {
        // Peek skips blanks before the number, but a blank inside it ends it: "T1 20" reads a
        // tempo of 1, which is out of range and stops the parse.
        if (!std::isdigit(static_cast<unsigned char>(Peek()))) return std::nullopt;
        long value = 0;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            // The cap keeps a long run of digits from overflowing and is still above every range
            // the callers accept.
            value = std::min(value * 10 + (text_[pos_] - '0'), 100000L);
            ++pos_;
        }
        return static_cast<int>(value);
    }
    // Each dot adds half of the previous addition to the length.
    double Dots() {
        // One dot gives 1.5, two give 1.75, and more approach 2.
        double factor = 1, addition = 0.5;
        while (Peek() == '.') {
            Next();
            factor += addition;
            addition /= 2;
        }
        return factor;
    }

  private:
    void SkipBlanks() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    // A view, not a copy: the melody text must outlive the reader.
    std::string_view text_;
    std::size_t pos_ = 0;
};

// A missing number and one out of range give the same empty result, which callers treat as a
// fault.
std::optional<int> NumberIn(MelodyReader& reader, int low, int high) {
    std::optional<int> value = reader.Number();
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

// A slot of length 1/`length` of a whole note at the state's tempo.
double SlotSeconds(const MusicState& state, int length, double dots) {
    // A whole note is four quarters, so it lasts 4 * 60 / tempo seconds. At tempo 120 a length of
    // 4 gives 240 / 480 = 0.5 s.
    return 240.0 / (state.tempo * length) * dots;
}

}  // namespace

double NoteFrequency(int n) {
    constexpr int kNoteOfA440 = 46;  // O3 A
    // Twelve notes double the frequency: note 58 gives 880 Hz and note 34 gives 220 Hz.
    return 440.0 * std::pow(2.0, (n - kNoteOfA440) / 12.0);
}

std::vector<MelodyNote> ParseMelody(std::string_view melody, MusicState& state) {
    std::vector<MelodyNote> notes;
    MelodyReader reader(melody);
    // Note number 0 is a pause filling its whole slot. For a tone the style shortens the sound but
    // not the slot: 0.5 s at 7/8 sounds for 0.4375 s and leaves a gap before the next note.
    auto addNote = [&](int noteNumber, int length, double dots) {
        const double slot = SlotSeconds(state, length, dots);
        if (noteNumber == 0) {
            notes.push_back({0, slot, slot});
        } else {
            notes.push_back({NoteFrequency(noteNumber), slot * state.style, slot});
        }
    };
    while (!reader.AtEnd()) {
        const char command = reader.Next();
        if (command >= 'A' && command <= 'G') {
            // The added 1 leaves 0 free for the pause, so C in octave 4 is 48 + 0 + 1 = 49.
            int noteNumber = 12 * state.octave + kSemitoneOfLetter[command - 'A'] + 1;
            const char accidental = reader.Peek();
            if (accidental == '#' || accidental == '+') {
                reader.Next();
                ++noteNumber;
            } else if (accidental == '-') {
                reader.Next();
                --noteNumber;
            }
            int length = state.length;
            // Looking for a digit first separates a note without a length, which takes the
            // default, from one with a bad length, which is a fault.
            if (std::isdigit(static_cast<unsigned char>(reader.Peek()))) {
                std::optional<int> own = NumberIn(reader, 1, 64);
                if (!own) return notes;
                length = *own;
            }
            const double dots = reader.Dots();
            // An accidental may cross into the next octave, as B# in octave 3 gives 49, but not
            // leave the scale. C- in octave 0 gives 0 and must stop here, or addNote would take it
            // for a pause.
            if (noteNumber < 1 || noteNumber > kHighestNote) return notes;
            addNote(noteNumber, length, dots);
            continue;
        }
        switch (command) {
            case 'M': {
                // The end test protects Next; a melody ending in M then counts as a fault.
                const char mode = reader.AtEnd() ? '\0' : reader.Next();
                if (mode == 'B')
                    state.background = true;
                else if (mode == 'F')
                    state.background = false;
                else if (mode == 'L')
                    state.style = 1.0;
                else if (mode == 'N')
                    state.style = 7.0 / 8.0;
                else if (mode == 'S')
                    state.style = 3.0 / 4.0;
                else
                    return notes;
                break;
            }
            case 'T': {
                std::optional<int> tempo = NumberIn(reader, 32, 255);
                if (!tempo) return notes;
                state.tempo = *tempo;
                break;
            }
            case 'L': {
                std::optional<int> length = NumberIn(reader, 1, 64);
                if (!length) return notes;
                state.length = *length;
                break;
            }
            case 'O': {
                std::optional<int> octave = NumberIn(reader, 0, 6);
                if (!octave) return notes;
                state.octave = *octave;
                break;
            }
            // Octave steps stop at 6 and 0 without being a fault, unlike an O command out of
            // range.
            case '>':
                state.octave = std::min(state.octave + 1, 6);
                break;
            case '<':
                state.octave = std::max(state.octave - 1, 0);
                break;
            // A pause needs its own length; the default length is not used.
            case 'P': {
                std::optional<int> length = NumberIn(reader, 1, 64);
                if (!length) return notes;
                const double slot = SlotSeconds(state, *length, reader.Dots());
                notes.push_back({0, slot, slot});
                break;
            }
            // The number names the note directly, regardless of octave, and 0 is a pause. The
            // length comes from the state, lengthened by any dots.
            case 'N': {
                std::optional<int> noteNumber = NumberIn(reader, 0, kHighestNote);
                if (!noteNumber) return notes;
                addNote(*noteNumber, state.length, reader.Dots());
                break;
            }
            default:
                return notes;  // not part of the notation: play what came before
        }
    }
    return notes;
}

}  // namespace hj
