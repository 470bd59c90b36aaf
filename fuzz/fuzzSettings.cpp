// SPDX-License-Identifier: MIT
// Settings files of any text: read or refused with the defaults, never a
// crash; what is read writes back as the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const rozed::Settings s = rozed::parseSettings(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!error.empty() && !(s == rozed::Settings{})) std::abort();
    if (error.empty()) {
        std::string again;
        if (!(rozed::parseSettings(rozed::settingsText(s), again) == s) || !again.empty()) std::abort();
    }
    return 0;
}
