// SPDX-License-Identifier: MIT
#include "headlessHost.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>

namespace rozed {

// An empty optional means the script is used up, unlike an empty key, which is an idle poll. next_
// then stays put, so keys added later are still read.
std::optional<KeyValue> HeadlessHost::nextKey(const Screen&, WaitKind) {
    if (next_ >= keys_.size()) return std::nullopt;
    return keys_[next_++];
}

// The clock moves on even when no log is kept. The logged length leaves out silenceAfter.
bool HeadlessHost::sound(const Screen&, double hz, double seconds, double silenceAfter) {
    clock_ += seconds + silenceAfter;
    if (!keepSoundLog_) return true;
    char line[80];
    if (hz > 0) {
        // Hertz to the hundredth, without trailing zeros: 39, 261.63.
        char frequency[32];
        std::snprintf(frequency, sizeof frequency, "%.2f", hz);
        // The point stops the loop, so 100.00 becomes "100." and then "100", keeping its own
        // zeros.
        std::string f = frequency;
        while (f.back() == '0') f.pop_back();
        if (f.back() == '.') f.pop_back();
        std::snprintf(line, sizeof line, "tone %s %.6g\n", f.c_str(), seconds);
    } else {
        std::snprintf(line, sizeof line, "rest %.6g\n", seconds);
    }
    soundLog_ += line;
    return true;
}

// Real time, not the virtual clock: seconds since midnight UTC.
double HeadlessHost::timeOfDay() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::fmod(std::chrono::duration<double>(now).count(), 86400.0);
}

void HeadlessHost::saveTrouble(std::string_view line) {
    troubles_.emplace_back(line);
    if (!troubleProgram_.empty()) std::cerr << troubleProgram_ << ": " << line << "\n";
}

}  // namespace rozed
