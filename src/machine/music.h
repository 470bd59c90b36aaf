// SPDX-License-Identifier: MIT
#pragma once
// Music strings: notes a..g (a following "-" lowers, "+" or "#" raises a
// semitone), "o n" octave 0..6, "l n" length 1/n of a whole note, "p n" a rest.
// Tempo 120 quarter notes a minute: a whole note lasts two seconds, and each
// note sounds for its first 7/8. Octave 3 begins at middle C; its a is 440 Hz.
#include <cmath>
#include <string_view>

namespace rozed {

struct MusicSettings {
    int octave = 4;
    int length = 4;  // 1/length of a whole note
};

constexpr double wholeNoteSeconds = 2.0;
constexpr double soundingShare = 7.0 / 8.0;

inline double noteFrequency(int octave, int semitone) {
    return 440.0 * std::pow(2.0, (octave - 3) + (semitone - 9) / 12.0);
}

namespace detail {
inline bool readNumber(std::string_view s, std::size_t& i, int& value) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    long v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        if (v < 100000) v = v * 10 + (s[i] - '0');
        ++i;
    }
    value = static_cast<int>(v);
    return true;
}
}  // namespace detail

// Walks the string and calls onSound(hz, seconds, silenceAfter) for every note
// (hz > 0) and rest (hz 0). Unknown characters are skipped; out-of-range
// numbers are ignored, so no string can produce an endless or silent-forever sound.
template <class OnSound>
void playMusicString(std::string_view s, MusicSettings& settings, OnSound&& onSound) {
    static constexpr int semitones[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    std::size_t i = 0;
    while (i < s.size()) {
        char c = s[i++];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        int n = 0;
        if (c >= 'a' && c <= 'g') {
            int semitone = semitones[c - 'a'];
            std::size_t j = i;
            while (j < s.size() && s[j] == ' ') ++j;
            if (j < s.size() && s[j] == '-') {
                --semitone;
                i = j + 1;
            } else if (j < s.size() && (s[j] == '+' || s[j] == '#')) {
                ++semitone;
                i = j + 1;
            }
            const double seconds = wholeNoteSeconds / settings.length;
            onSound(noteFrequency(settings.octave, semitone), seconds * soundingShare, seconds * (1 - soundingShare));
        } else if (c == 'o') {
            if (detail::readNumber(s, i, n) && n <= 6) settings.octave = n;
        } else if (c == 'l') {
            if (detail::readNumber(s, i, n) && n >= 1 && n <= 64) settings.length = n;
        } else if (c == 'p') {
            if (detail::readNumber(s, i, n) && n >= 1 && n <= 64) onSound(0.0, wholeNoteSeconds / n, 0.0);
        }
    }
}

}  // namespace rozed
