// SPDX-License-Identifier: MIT
#include "settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "options.h"
#include "paths.h"

namespace rozed {

namespace {

// A settings file is a few lines; anything larger is not one.
constexpr std::size_t maxSettingsBytes = 64 << 10;
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool readYesNo(std::string_view v, bool& out) {
    if (v == "yes") out = true;
    else if (v == "no") out = false;
    else return false;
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
    // Editors on some systems begin a UTF-8 file with a byte-order mark.
    if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return {Settings{}, "line " + std::to_string(lineNumber) + " is not a setting (name = value)"};
        }
        const std::string_view name = trimmed(line.substr(0, equals)), value = trimmed(line.substr(equals + 1));
        auto side = [](int smallest) {
            return "a whole number from " + std::to_string(smallest) + " to " + std::to_string(largestWindowSide);
        };
        std::string wants;
        if (name == "fullscreen") {
            if (!readYesNo(value, s.fullscreen)) wants = "yes or no";
        } else if (name == "mute") {
            if (!readYesNo(value, s.muted)) wants = "yes or no";
        } else if (name == "window-width") {
            if (!readSide(value, smallestWindowWidth, s.windowWidth)) wants = side(smallestWindowWidth);
        } else if (name == "window-height") {
            if (!readSide(value, smallestWindowHeight, s.windowHeight)) wants = side(smallestWindowHeight);
        }
        // A name a later version may have added is passed over.
        if (!wants.empty())
            return {Settings{}, "line " + std::to_string(lineNumber) + ": `" + std::string(name) + "` wants " + wants};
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

namespace {

struct SettingsText {
    std::string text;
    ErrorMessage error;
};

// The file's text, opened as saved games are: no link followed, no FIFO
// waited on, only a regular file of a settings file's size. The reason when
// it cannot be had; a missing file is no error.
SettingsText readSettingsFile(const std::filesystem::path& file) {
    SettingsText read;
    std::string& text = read.text;
    ErrorMessage& error = read.error;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) error = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return read;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error = "it is not a regular file";
    } else if (static_cast<std::uint64_t>(st.st_size) > maxSettingsBytes) {
        error = "it is larger than " + std::to_string(maxSettingsBytes >> 10) + " KiB";
    } else {
        text.resize(maxSettingsBytes + 1);
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = std::strerror(errno);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        text.resize(done);
        if (error.empty() && done > maxSettingsBytes)
            error = "it is larger than " + std::to_string(maxSettingsBytes >> 10) + " KiB";
    }
    ::close(fd);
    return read;
}

}  // namespace

Settings loadSettings(const std::filesystem::path& file) {
    const SettingsText text = readSettingsFile(file);
    const SettingsRead read = text.error.empty() ? parseSettings(text.text) : SettingsRead{{}, text.error};
    if (!read.error.empty()) complain("rozed", "ignoring the settings in " + file.string() + ": " + read.error);
    return read.settings;
}

void saveSettings(const std::filesystem::path& file, const Settings& settings) {
    ErrorMessage error = makePrivateDirectory(file.parent_path());
    if (error.empty()) error = writeFileAtomically(file, settingsText(settings));
    if (!error.empty()) complain("rozed", "the settings were not kept: " + error);
}

}  // namespace rozed
