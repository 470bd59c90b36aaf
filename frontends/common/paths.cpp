// SPDX-License-Identifier: MIT
#include "paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

std::string failure(const std::string& what, const fs::path& path, int error) {
    return what + " " + path.string() + ": " + std::strerror(error);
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

ErrorMessage makePrivateDirectory(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return {};
    if (dir.has_parent_path() && dir.parent_path() != dir) {
        if (std::string error = makePrivateDirectory(dir.parent_path()); !error.empty()) return error;
    }
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return failure("cannot create the directory", dir, errno);
    if (!fs::is_directory(dir, ec)) return "cannot use " + dir.string() + ": it is not a directory";
    return {};
}

ErrorMessage writeFileAtomically(const fs::path& path, const std::string& contents) {
    const fs::path temp = path.string() + "." + std::to_string(::getpid()) + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return failure("cannot create", temp, errno);
    std::size_t done = 0;
    int error = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return failure("cannot write", path, error);
    }
    // The rename lasts only once the directory itself is on the disk.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

}  // namespace rozed
