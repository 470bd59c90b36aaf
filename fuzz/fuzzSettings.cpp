// SPDX-License-Identifier: MIT
// Settings files of any text: read, a line that cannot be taken passed
// over, never a crash; what is read writes back as the same settings, and
// a change written into the text reads back as the change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const rozed::SettingsRead read = rozed::parseSettings(std::string_view(reinterpret_cast<const char*>(data), size));
    const rozed::SettingsRead again = rozed::parseSettings(rozed::settingsText(read.settings));
    if (!(again.settings == read.settings) || !again.error.empty()) std::abort();
    rozed::Settings changed = read.settings;
    changed.muted = !changed.muted;
    changed.windowWidth = changed.windowWidth == 1000 ? 1001 : 1000;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!(rozed::parseSettings(rozed::updatedSettingsText(text, read.settings, changed)).settings == changed))
        std::abort();
    return 0;
}
