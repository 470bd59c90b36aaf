// SPDX-License-Identifier: MIT
// Music strings of any text: every note is audible and every string ends.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "machine/music.h"

// Zero hz passes as the one value allowed outside the open range 15 to 6000. Writing the length
// test as !(seconds > 0) also catches NaN; a NaN silence slips past its own test but makes the
// total fail isfinite.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rozed::MusicSettings settings;
    double total = 0;
    rozed::playMusicString(std::string_view(reinterpret_cast<const char*>(data), size), settings,
                           [&](double hz, double seconds, double silence) {
                               if (!(hz == 0 || (hz > 15 && hz < 6000)) || !(seconds > 0) || silence < 0) std::abort();
                               total += seconds + silence;
                           });
    if (!std::isfinite(total)) std::abort();
    return 0;
}
