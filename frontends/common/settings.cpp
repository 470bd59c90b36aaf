// SPDX-License-Identifier: MIT
#include "settings.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "options.h"
#include "paths.h"

namespace rozed {

namespace {

constexpr std::size_t maxSettingsBytes = 4096;

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool readYesNo(std::string_view v, bool& out) {
    if (v == "yes")
        out = true;
    else if (v == "no")
        out = false;
    else
        return false;
    return true;
}

bool readSide(std::string_view v, int smallest, int& out) {
    const auto n = parseWholeNumber(v);
    if (!n || *n < static_cast<std::uint64_t>(smallest) || *n > static_cast<std::uint64_t>(largestWindowSide))
        return false;
    out = static_cast<int>(*n);
    return true;
}

}  // namespace

SettingsRead parseSettings(std::string_view text) {
    Settings s;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const std::size_t equals = line.find('=');
        const std::string_view name = trimmed(line.substr(0, equals));
        const std::string_view value = equals == std::string_view::npos ? "" : trimmed(line.substr(equals + 1));
        bool ok = equals != std::string_view::npos;
        if (!ok) {
        } else if (name == "fullscreen")
            ok = readYesNo(value, s.fullscreen);
        else if (name == "mute")
            ok = readYesNo(value, s.muted);
        else if (name == "window-width")
            ok = readSide(value, smallestWindowWidth, s.windowWidth);
        else if (name == "window-height")
            ok = readSide(value, smallestWindowHeight, s.windowHeight);
        // A name a later version may have added is passed over.
        if (!ok) return {Settings{}, "line " + std::to_string(lineNumber) + " is not a setting"};
    }
    return {s, {}};
}

std::string settingsText(const Settings& s) {
    std::ostringstream out;
    out << "# Rozed Evoruzod remembers these between games; the window keys change them.\n"
        << "fullscreen = " << (s.fullscreen ? "yes" : "no") << "\n"
        << "mute = " << (s.muted ? "yes" : "no") << "\n"
        << "window-width = " << s.windowWidth << "\n"
        << "window-height = " << s.windowHeight << "\n";
    return out.str();
}

Settings loadSettings(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::string text(maxSettingsBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    const SettingsRead read = text.size() > maxSettingsBytes ? SettingsRead{{}, "it is too large"} : parseSettings(text);
    if (!read.error.empty()) complain("rozed", "ignoring the settings in " + file.string() + ": " + read.error);
    return read.settings;
}

void saveSettings(const std::filesystem::path& file, const Settings& settings) {
    ErrorMessage error = makePrivateDirectory(file.parent_path());
    if (error.empty()) error = writeFileAtomically(file, settingsText(settings));
    if (!error.empty()) complain("rozed", "the settings were not kept: " + error);
}

}  // namespace rozed
