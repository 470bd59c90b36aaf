// SPDX-License-Identifier: MIT
#include "machine/storage/files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

namespace rozed {

namespace fs = std::filesystem;

namespace {

std::string failure(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

// Syncs the directory a path names, or the one holding it; false when it is
// known not to have lasted.
bool syncDirectoryAt(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = syncDirectory(fd);
    ::close(fd);
    return synced;
}

}  // namespace

std::string reasonOf(int error) {
    switch (error) {
        case ENOSPC: return "the disk is full";
        case EDQUOT: return "the disk quota is used up";
        case EROFS: return "the file system is read-only";
        case EACCES:
        case EPERM: return "permission denied";
        case EIO: return "the disk reported an error";
        default: return std::strerror(error);
    }
}

FileRead readFailureOf(int error) {
    switch (error) {
        case ENOENT: return FileRead::missing;
        case ELOOP:   // a link, refused by O_NOFOLLOW
        case EMLINK:  // the same, on some systems
        case ENXIO:   // a socket
        case EISDIR: return FileRead::notAFile;
        case EACCES:
        case EPERM: return FileRead::denied;
        default: return FileRead::failed;
    }
}

// The descriptor's own fstat decides, so the file cannot be swapped between
// the test and the read.
FileRead readOpenFile(int fd, std::size_t cap, std::string& out) {
    struct stat st {};
    FileRead result = FileRead::ok;
    if (fstat(fd, &st) != 0) result = FileRead::failed;
    else if (!S_ISREG(st.st_mode)) result = FileRead::notAFile;
    else if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > cap) result = FileRead::tooLarge;
    if (result == FileRead::ok) {
        // Room for the size fstat gave and one byte more, to see it grow.
        out.assign(static_cast<std::size_t>(st.st_size) + 1, '\0');
        std::size_t have = 0;
        for (;;) {
            if (have == out.size()) {
                if (out.size() > cap) break;
                out.resize(std::min(cap + 1, out.size() * 2));
            }
            const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = FileRead::failed;
                break;
            }
            if (n == 0) break;
            have += static_cast<std::size_t>(n);
        }
        out.resize(have);
        if (result == FileRead::ok && have > cap) result = FileRead::tooLarge;  // it grew while being read
    }
    if (::close(fd) != 0 && result == FileRead::ok) result = FileRead::failed;
    if (result != FileRead::ok) out.clear();
    return result;
}

FileRead readPlainFile(const std::string& path, std::size_t cap, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        out.clear();
        return readFailureOf(errno);
    }
    return readOpenFile(fd, cap, out);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;  // a write that takes nothing would take nothing again
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool syncDirectory(int dirFd) { return ::fsync(dirFd) == 0 || errno == EINVAL; }

std::string replaceFile(const std::string& path, std::string_view bytes, mode_t mode) {
    const std::string temp = path + "." + std::to_string(::getpid()) + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return failure("cannot create", temp, errno);
    int error = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return failure("cannot write", path, error);
    }
    // The rename lasts only once the directory itself is on the disk.
    syncDirectoryAt(fs::path(path).parent_path());
    return {};
}

int createOutputFile(const std::string& path, mode_t mode) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
}

std::string writeWholeFile(const std::string& path, std::string_view bytes, mode_t mode) {
    const int fd = createOutputFile(path, mode);
    if (fd < 0) return failure("cannot create", path, errno);
    int error = writeAll(fd, bytes) ? 0 : errno;
    if (::close(fd) != 0 && !error) error = errno;
    return error ? failure("cannot write", path, error) : std::string();
}

int writeOutputFile(const std::string& path, std::string_view bytes, mode_t mode) {
    const int fd = createOutputFile(path, mode);
    if (fd < 0) return errno;
    int error = writeAll(fd, bytes) ? 0 : errno;
    if (::close(fd) != 0 && !error) error = errno;
    return error;
}

StreamRead readStream(const std::string& path, std::size_t cap, int silenceMs, std::string& out) {
    out.clear();
    // Not blocking, so that opening a FIFO with no writer yet returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return StreamRead::failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return StreamRead::failed;
    }
    const bool regular = S_ISREG(st.st_mode);
    if (regular && static_cast<std::uint64_t>(st.st_size) > cap) {
        ::close(fd);
        return StreamRead::tooLarge;
    }
    // One byte past the size, to see a file that grew meanwhile.
    if (regular) out.reserve(static_cast<std::size_t>(st.st_size) + 1);
    constexpr std::size_t piece = 64 << 10;
    StreamRead result = StreamRead::ok;
    for (;;) {
        if (!regular) {
            // A FIFO whose writer has not come yet is neither readable nor hung up.
            pollfd ready{fd, POLLIN, 0};
            const int n = ::poll(&ready, 1, silenceMs);
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) {
                result = StreamRead::silent;
                break;
            }
        }
        const std::size_t at = out.size();
        std::size_t chunk = out.capacity() - at;
        if (chunk == 0 || (!regular && chunk < piece)) chunk = piece;
        out.resize(at + chunk);
        const ssize_t n = ::read(fd, out.data() + at, chunk);
        const int readError = errno;
        out.resize(at + static_cast<std::size_t>(n > 0 ? n : 0));
        if (n < 0 && (readError == EINTR || readError == EAGAIN)) continue;
        if (n < 0) {
            result = StreamRead::failed;
            break;
        }
        if (out.size() > cap) {
            result = StreamRead::tooLarge;
            break;
        }
        if (n == 0) break;
    }
    ::close(fd);
    if (result != StreamRead::ok) out.clear();
    return result;
}

std::string joinPath(std::string_view dir, std::string_view name) {
    if (name.starts_with('/')) return std::string(name);
    std::string path(dir);
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

std::string makeDirectories(const std::string& path, mode_t mode) {
    // The missing ones, from the first that is not there down to `path`.
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path dir = fs::path(path); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_directory(dir, ec)) break;
        missing.push_back(dir);
        if (!dir.has_parent_path() || dir.parent_path() == dir) break;
    }
    for (auto dir = missing.rbegin(); dir != missing.rend(); ++dir) {
        if (::mkdir(dir->c_str(), mode) != 0 && errno != EEXIST)
            return failure("cannot create the directory", dir->string(), errno);
        if (!fs::is_directory(*dir, ec)) return "cannot use " + dir->string() + ": it is not a directory";
        // Its name is an entry of its parent: it lasts once the parent is synced.
        syncDirectoryAt(dir->parent_path());
    }
    return {};
}

}  // namespace rozed
