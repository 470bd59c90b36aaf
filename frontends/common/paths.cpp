// SPDX-License-Identifier: MIT
#include "paths.h"

#include <cstdlib>

#include "machine/storage/files.h"

namespace rozed {

namespace fs = std::filesystem;

namespace {

// An XDG variable counts only when it holds an absolute path.
fs::path baseDirectory(const char* variable, const char* besideHome) {
    if (const char* v = std::getenv(variable); v && v[0] == '/') return fs::path(v) / applicationDirectoryName;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return fs::path(home) / besideHome / applicationDirectoryName;
    return {};
}

}  // namespace

fs::path programDirectory(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) self = fs::absolute(argv0, ec);
    return self.parent_path();
}

std::vector<fs::path> dataDirectoryCandidates(const fs::path& programDir) {
    const fs::path share = programDir / ".." / "share";
    return {programDir / "data", (share / "games" / applicationDirectoryName).lexically_normal(),
            (share / applicationDirectoryName).lexically_normal()};
}

bool holdsGameData(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "data1", ec);
}

fs::path userDataDirectory() { return baseDirectory("XDG_DATA_HOME", ".local/share"); }
fs::path userConfigDirectory() { return baseDirectory("XDG_CONFIG_HOME", ".config"); }

ErrorMessage makePrivateDirectory(const fs::path& dir) { return makeDirectories(dir, 0700); }

ErrorMessage writeFileAtomically(const fs::path& path, const std::string& contents) {
    return replaceFile(path, contents, 0600);
}

}  // namespace rozed
