// SPDX-License-Identifier: MIT
#pragma once
// What the player changes in the window and finds again next time: full
// screen, mute and the window's size. Kept as "name = value" lines in
// $XDG_CONFIG_HOME/rozed-evoruzod/settings.
#include <filesystem>
#include <string>
#include <string_view>

#include "errors.h"

namespace rozed {

struct Settings {
    bool fullscreen = false;
    bool muted = false;
    int windowWidth = 960;
    int windowHeight = 720;
    bool operator==(const Settings&) const = default;
};

constexpr int smallestWindowWidth = 320, smallestWindowHeight = 240, largestWindowSide = 16384;

// The settings a text holds. A line that is no setting, or gives a setting a
// value this version cannot take, is passed over (the setting keeps its
// default) and named in `error`, the first such line; a name this version
// does not know is no error. The text itself is never thrown away for it.
struct SettingsRead {
    Settings settings;
    ErrorMessage error;
};
SettingsRead parseSettings(std::string_view text);
// A fresh settings file's text.
std::string settingsText(const Settings& settings);
// `text` with each setting that differs between `from` and `to` given its
// value from `to`: the line that decides it rewritten in place, or a line
// added at the end. Every other line (comments, names of a later version,
// lines this version cannot read) stays byte for byte.
std::string updatedSettingsText(std::string_view text, const Settings& from, const Settings& to);

// Reads the settings file (through a link, as a dotfile often is): a
// missing one gives the defaults silently; a line it cannot take is passed
// over with one line on stderr; a file that cannot be read gives the
// defaults with one line on stderr.
Settings loadSettings(const std::filesystem::path& file);
// Writes what changed from `from` (what was read) to `to` into the file as
// it is now, in one step: through a link into its target, the directory
// made if need be. A file that is there but cannot be read is left alone.
// Says on stderr when it cannot.
void saveSettings(const std::filesystem::path& file, const Settings& from, const Settings& to);

}  // namespace rozed
