// SPDX-License-Identifier: MIT
#include "settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "machine/storage/files.h"
#include "options.h"
#include "paths.h"

namespace rozed {

namespace {

// A settings file is a few lines; anything larger is not one.
constexpr std::size_t maxSettingsBytes = 64 << 10;
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
// As many links as the system itself follows before it gives up.
constexpr int maxLinks = 40;

// Dropping the carriage return as well lets a file with Windows line ends parse.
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
    // Compared in 64 bits before narrowing: 4294967936 would turn into 640 as a 32-bit int. On
    // failure `out` keeps its value.
    if (!n || *n < static_cast<std::uint64_t>(smallest) || *n > static_cast<std::uint64_t>(largestWindowSide))
        return false;
    out = static_cast<int>(*n);
    return true;
}

std::string side(int smallest) {
    return "a whole number from " + std::to_string(smallest) + " to " + std::to_string(largestWindowSide);
}

// The settings by name, in the order a fresh file lists them.
constexpr std::array<std::string_view, 4> settingNames = {"fullscreen", "mute", "window-width", "window-height"};

std::string valueText(const Settings& s, std::string_view name) {
    if (name == "fullscreen") return s.fullscreen ? "yes" : "no";
    if (name == "mute") return s.muted ? "yes" : "no";
    return std::to_string(name == "window-width" ? s.windowWidth : s.windowHeight);
}

// Takes `value` for the setting `name` into `s`: what the setting wants when
// it cannot, empty when it took it or knows no such name.
std::string take(Settings& s, std::string_view name, std::string_view value) {
    if (name == "fullscreen") return readYesNo(value, s.fullscreen) ? "" : "yes or no";
    if (name == "mute") return readYesNo(value, s.muted) ? "" : "yes or no";
    if (name == "window-width")
        return readSide(value, smallestWindowWidth, s.windowWidth) ? "" : side(smallestWindowWidth);
    if (name == "window-height")
        return readSide(value, smallestWindowHeight, s.windowHeight) ? "" : side(smallestWindowHeight);
    return {};
}

// The name a line sets, if it is a setting line at all.
std::optional<std::string_view> nameOf(std::string_view line) {
    line = trimmed(line);
    const std::size_t equals = line.find('=');
    if (line.empty() || line.front() == '#' || equals == std::string_view::npos) return std::nullopt;
    return trimmed(line.substr(0, equals));
}

}  // namespace

SettingsRead parseSettings(std::string_view text) {
    SettingsRead read;
    // Editors on some systems begin a UTF-8 file with a byte-order mark.
    if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
    std::size_t lineNumber = 0;
    auto passOver = [&](std::string message) {
        if (read.error.empty()) read.error = std::move(message);
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const auto name = nameOf(line);
        if (!name) {
            passOver("line " + std::to_string(lineNumber) + " is not a setting (name = value)");
            continue;
        }
        // A value this version cannot take (a later version's, or a slip of
        // the hand) leaves the setting as it was; a name a later version may
        // have added is passed over.
        const std::string wants = take(read.settings, *name, trimmed(line.substr(line.find('=') + 1)));
        if (!wants.empty())
            passOver("line " + std::to_string(lineNumber) + ": `" + std::string(*name) + "` wants " + wants);
    }
    return read;
}

std::string settingsText(const Settings& s) {
    std::string out = "# Rozed Evoruzod remembers these between games; the window keys change them.\n";
    for (const std::string_view name : settingNames) out.append(name).append(" = ").append(valueText(s, name)) += '\n';
    return out;
}

std::string updatedSettingsText(std::string_view text, const Settings& from, const Settings& to) {
    std::vector<std::string> lines;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('\n', at);
        lines.emplace_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    const bool hasMark = text.starts_with(byteOrderMark);
    for (const std::string_view name : settingNames) {
        const std::string value = valueText(to, name);
        if (value == valueText(from, name)) continue;
        const std::string line = std::string(name).append(" = ").append(value);
        // The last line of the name decides the setting: that one is rewritten.
        std::size_t i = lines.size();
        while (i-- > 0) {
            const std::string_view seen =
                std::string_view(lines[i]).substr(i == 0 && hasMark ? byteOrderMark.size() : 0);
            if (nameOf(seen) == name) break;
        }
        if (i < lines.size()) {
            const bool crlf = lines[i].ends_with('\r');
            lines[i] = (i == 0 && hasMark ? std::string(byteOrderMark) : std::string()).append(line);
            if (crlf) lines[i] += '\r';
        } else if (lines.back().empty()) {
            lines.insert(lines.end() - 1, line);  // the text ended with a line's end
        } else {
            lines.push_back(line);
            lines.emplace_back();
        }
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

namespace {

ErrorMessage readFailure(FileRead how) {
    switch (how) {
        case FileRead::ok:
        case FileRead::missing: return {};
        case FileRead::notAFile: return "it is not a regular file";
        case FileRead::tooLarge: return "it is larger than " + std::to_string(maxSettingsBytes >> 10) + " KiB";
        case FileRead::denied: return std::strerror(EACCES);
        case FileRead::failed: break;
    }
    return "it cannot be read";
}

// Whether a text is a settings file at all: empty, or with a line that is a
// comment or a setting. A link that leads elsewhere (a slip of the hand:
// another program's file) is then never added to.
bool looksLikeSettings(std::string_view text) {
    bool blank = true;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = trimmed(text.substr(at, end - at));
        if (at == 0 && line.starts_with(byteOrderMark)) line.remove_prefix(byteOrderMark.size());
        if (!line.empty() && (line.front() == '#' || nameOf(line))) return true;
        blank = blank && line.empty();
        at = end + 1;
    }
    return blank;
}

// Where a write of `file` must go to keep a link a link: the file at the end
// of its links, or `file` itself.
struct Target {
    std::filesystem::path path;
    ErrorMessage error;
};
Target linkTarget(const std::filesystem::path& file) {
    std::filesystem::path at = file;
    for (int links = 0; links <= maxLinks; ++links) {
        std::error_code ec;
        if (std::filesystem::symlink_status(at, ec).type() != std::filesystem::file_type::symlink) return {at, {}};
        const std::filesystem::path to = std::filesystem::read_symlink(at, ec);
        if (ec) return {{}, "cannot follow the link " + at.string() + ": " + ec.message()};
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return {{}, file.string() + " is a loop of links"};
}

}  // namespace

Settings loadSettings(const std::filesystem::path& file) {
    std::string text;
    const FileRead how = readPlainFile(file.string(), maxSettingsBytes, text);
    if (const ErrorMessage error = readFailure(how); !error.empty()) {
        complain("rozed", "ignoring the settings in " + file.string() + ": " + error);
        return {};
    }
    const SettingsRead read = parseSettings(text);
    if (!read.error.empty())
        complain("rozed",
                 "in the settings in " + file.string() + ", " + read.error + ": that line is passed over, and kept");
    return read.settings;
}

void saveSettings(const std::filesystem::path& file, const Settings& from, const Settings& to) {
    if (from == to) return;
    const Target target = linkTarget(file);
    ErrorMessage error = target.error;
    std::string current, text;
    if (error.empty()) {
        const FileRead how = readPlainFile(target.path.string(), maxSettingsBytes, current);
        if (how == FileRead::ok && !looksLikeSettings(current))
            error = target.path.string() + " was left as it is: it holds no settings";
        else if (how == FileRead::ok) text = updatedSettingsText(current, from, to);
        else if (how == FileRead::missing) text = settingsText(to);
        else error = target.path.string() + " was left as it is: " + readFailure(how);
    }
    // A file kept private stays so, and one the player opened up stays open.
    struct stat st {};
    const mode_t mode = ::stat(target.path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600;
    if (error.empty()) error = makePrivateDirectory(target.path.parent_path());
    if (error.empty()) error = replaceFile(target.path.string(), text, mode);
    if (!error.empty()) complain("rozed", "the settings were not kept: " + error);
}

}  // namespace rozed
