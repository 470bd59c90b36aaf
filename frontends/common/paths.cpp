// SPDX-License-Identifier: MIT
#include "paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "machine/savedGameFiles.h"
#include "machine/storage/files.h"

namespace rozed {

namespace fs = std::filesystem;

// Given by the build (packaging/install.cmake): the configured data
// directory as seen from the configured program directory.
const std::string_view installedDataFromProgram = ROZED_INSTALLED_DATA_FROM_PROGRAM;

namespace {

// An XDG variable counts only when it holds an absolute path.
fs::path baseDirectory(const char* variable, const char* besideHome) {
    // A relative or empty value is passed over like an unset one: XDG_DATA_HOME=/srv/d gives
    // /srv/d/rozed-evoruzod, while XDG_DATA_HOME=d falls through to the path under HOME.
    if (const char* v = std::getenv(variable); v && v[0] == '/') return fs::path(v) / applicationDirectoryName;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return fs::path(home) / besideHome / applicationDirectoryName;
    return {};
}

// What a saves directory of an older build held that is the player's: a
// saved game's pair, its commit record and a cut-short save's temporaries
// ("game7.sav.TOKEN.tmp", "game7.sav.PID.new"), and the window's screenshots.
bool isPlayersFile(std::string_view name) {
    if (name.starts_with("rozed-") && name.ends_with(".png")) return true;
    if (!name.starts_with(savedGamePrefix)) return false;
    // Both endings are four characters long, so one cut serves both; the second cut drops the
    // token before it. "game7.sav.TOKEN.tmp" becomes "game7.sav.TOKEN", then "game7.sav", while
    // "game7.tmp" has no dot left after the first cut and is refused.
    if (name.ends_with(".tmp") || name.ends_with(".new")) {
        name.remove_suffix(4);
        const std::size_t token = name.rfind('.');
        if (token == std::string_view::npos) return false;
        name = name.substr(0, token);
    }
    // A temporary stripped to its base name takes the same test as a plain file, so a commit
    // record's temporary counts as well.
    return isSavedGameFile(name) || name.ends_with(".commit");
}

std::string reason(int error) { return std::strerror(error); }

bool syncDirectoryNamed(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = syncDirectory(fd);
    ::close(fd);
    return synced;
}

}  // namespace

fs::path programDirectory(const char* argv0) {
    std::error_code ec;
    // The link names the binary itself, however it was started. Where /proc cannot be read, argv0
    // is resolved against the working directory of the moment.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) self = fs::absolute(argv0, ec);
    return self.parent_path();
}

bool runsFromBuildTree(const fs::path& programDir) {
    std::error_code ec;
    return fs::is_regular_file(programDir / "CMakeCache.txt", ec);
}

std::vector<fs::path> dataDirectoryCandidates(const fs::path& programDir, bool buildTree,
                                              std::string_view installedData) {
    if (buildTree) return {programDir / "data"};
    const fs::path share = programDir / ".." / "share";
    std::vector<fs::path> candidates;
    for (const fs::path& dir :
         {programDir / installedData, share / "games" / applicationDirectoryName, share / applicationDirectoryName}) {
        // Normalising works on the text alone, so a candidate need not exist, and two spellings of
        // one place compare equal. From /usr/games, an installedData of
        // ../share/games/rozed-evoruzod gives the same path as the second entry, and the list
        // holds two directories, not three. An absolute installedData replaces programDir in the
        // join.
        const fs::path normal = dir.lexically_normal();
        if (std::find(candidates.begin(), candidates.end(), normal) == candidates.end()) candidates.push_back(normal);
    }
    return candidates;
}

std::vector<fs::path> dataDirectoryCandidates(const fs::path& programDir) {
    return dataDirectoryCandidates(programDir, runsFromBuildTree(programDir), installedDataFromProgram);
}

bool holdsGameData(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "data1", ec);
}

fs::path userDataDirectory() { return baseDirectory("XDG_DATA_HOME", ".local/share"); }
fs::path userConfigDirectory() { return baseDirectory("XDG_CONFIG_HOME", ".config"); }

fs::path userSavesDirectory() {
    // Joining "saves" to an empty path would name a directory under the working directory, so the
    // empty path is handed on for the caller to test.
    const fs::path data = userDataDirectory();
    return data.empty() ? data : data / "saves";
}

SavesMove moveOldSaves(const fs::path& from, const fs::path& to) {
    SavesMove result;
    std::error_code ec;
    fs::directory_iterator entries(from, ec);
    if (ec) {
        // No older build ever played here.
        if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) return result;
        result.error = "cannot read " + from.string() + " for the saved games kept there before: " + ec.message();
        return result;
    }
    // The names are gathered before the first move, because a directory that changes while it is
    // iterated may or may not show the changed entries. Sorting them makes the order of moves and
    // messages repeatable.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // is_regular_file follows links, so a link to a regular file passes it; the second test is
        // what keeps links out.
        if (isPlayersFile(name) && entry.is_regular_file(ec) && !entry.is_symlink(ec)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const fs::path source = from / name, target = to / name;
        // A link cannot replace a file: what the new directory holds stays.
        int error = ::link(source.c_str(), target.c_str()) == 0 ? 0 : errno;
        if (error == 0) {
            // The new name exists before the old one goes, so a stop between the two calls leaves
            // the file with both names, not with none. If the unlink fails, the file is reported
            // and not counted as moved.
            if (::unlink(source.c_str()) != 0) error = errno;
        } else if (error == EPERM || error == EOPNOTSUPP || error == EMLINK) {
            // A file system without hard links: a rename, once it is known
            // that nothing stands in its way.
            struct stat st {};
            // lstat looks at the name itself, so even a dangling link in the new directory counts
            // as being in the way.
            if (::lstat(target.c_str(), &st) == 0) error = EEXIST;
            else error = ::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
        }
        if (error == 0) {
            ++result.moved;
        } else if (error == EEXIST) {
            // A name already taken is reported but is no error: the loop goes on, and `error`
            // stays empty.
            result.leftBehind.push_back("left " + source.string() + " where it was, for " + to.string() +
                                        " has a file of that name");
        } else {
            // This is also where directories on two file systems end up (EXDEV): nothing is
            // copied, and the file stays.
            result.leftBehind.push_back("could not move " + source.string() + " into " + to.string() + ": " +
                                        reason(error));
        }
    }
    // The new names are synced before the removal of the old ones; in the other order a power cut
    // could keep the removal and lose the new name. With nothing moved there is nothing to sync.
    if (result.moved > 0 && (!syncDirectoryNamed(to) || !syncDirectoryNamed(from)))
        result.error = "cannot make the move of the saved games from " + from.string() + " into " + to.string() +
                       " last: " + reason(errno);
    return result;
}

ErrorMessage makePrivateDirectory(const fs::path& dir) { return makeDirectories(dir, 0700); }

ErrorMessage writeFileAtomically(const fs::path& path, const std::string& contents) {
    return replaceFile(path, contents, 0600);
}

}  // namespace rozed
