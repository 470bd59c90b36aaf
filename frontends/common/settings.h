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

// The settings a text holds; on a damaged text, the defaults and `error` set.
struct SettingsRead {
    Settings settings;
    ErrorMessage error;
};
SettingsRead parseSettings(std::string_view text);
std::string settingsText(const Settings& settings);

// Reads the settings file: a missing one gives the defaults silently, a
// damaged one the defaults with one line on stderr.
Settings loadSettings(const std::filesystem::path& file);
// Writes it in one step (the directory made if need be); says on stderr when it cannot.
void saveSettings(const std::filesystem::path& file, const Settings& settings);

}  // namespace rozed
