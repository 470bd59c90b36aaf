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
    const rozed::SettingsRead read = rozed::parseSettings(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.error.empty() && !(read.settings == rozed::Settings{})) std::abort();
    if (read.error.empty()) {
        const rozed::SettingsRead again = rozed::parseSettings(rozed::settingsText(read.settings));
        if (!(again.settings == read.settings) || !again.error.empty()) std::abort();
    }
    return 0;
}
