// SPDX-License-Identifier: MIT
#pragma once
// A private scratch directory for the tools of the tests (the soak, the
// autoplayer, the fuzzers), made fresh under the temporary directory and
// gone when the program ends, however it ends. The object removes it when
// it goes; and since a crash, an abort, a kill or libFuzzer's own _Exit
// runs no destructor, a watcher process started with it waits on a pipe
// only the program holds and removes the directory once that pipe closes.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace rozed {

class ScratchDirectory {
public:
    // Makes TMPDIR/PREFIX-XXXXXX, private to its user; error() says why not.
    explicit ScratchDirectory(const std::string& prefix) {
        std::error_code ec;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        if (ec) {
            error_ = "no temporary directory: " + ec.message();
            return;
        }
        std::string name = (temp / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(name.data())) {
            error_ = "cannot make a scratch directory in " + temp.string() + ": " + std::strerror(errno);
            return;
        }
        path_ = name;
        watch();
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory() {
        if (path_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        if (watchFd_ >= 0) ::close(watchFd_);  // the watcher finds nothing left, and ends
        if (watcher_ > 0) ::waitpid(watcher_, nullptr, 0);
    }

    const std::filesystem::path& path() const { return path_; }
    // Empty once the directory is made.
    const std::string& error() const { return error_; }

private:
    void watch() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        // Neither end may take the place of a standard stream the child resets.
        for (int& end : ends)
            if (end < 3) {
                const int moved = ::fcntl(end, F_DUPFD_CLOEXEC, 3);
                ::close(end);
                end = moved;
            }
        const std::string dir = path_.string();
        const pid_t pid = ends[0] < 0 || ends[1] < 0 ? -1 : ::fork();
        if (pid == 0) {
            // Only calls that are safe in the child of a threaded program
            // (libFuzzer runs threads), until rm takes over. A session of
            // its own, so that a Ctrl+C meant for the program spares it.
            ::setsid();
            ::dup2(ends[0], 0);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::close_range(3, ~0u, 0);
            // Nothing is ever written: the read ends when the program is gone.
            for (char byte;;)
                if (const ssize_t n = ::read(0, &byte, 1); n == 0 || (n < 0 && errno != EINTR)) break;
            ::execl("/bin/rm", "rm", "-rf", "--", dir.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (ends[0] >= 0) ::close(ends[0]);
        if (pid < 0) {
            if (ends[1] >= 0) ::close(ends[1]);
            return;
        }
        watcher_ = pid;
        watchFd_ = ends[1];
    }

    std::filesystem::path path_;
    std::string error_;
    pid_t watcher_ = -1;
    int watchFd_ = -1;  // the pipe's end whose closing tells the watcher
};

// A fuzzer's scratch directory, made at its first input and kept for the
// run; a fuzzer that cannot have one stops with the reason.
inline const std::filesystem::path& fuzzScratch(const std::string& prefix) {
    static const ScratchDirectory scratch(prefix);
    if (!scratch.error().empty()) {
        std::fprintf(stderr, "%s: %s\n", prefix.c_str(), scratch.error().c_str());
        std::exit(1);
    }
    return scratch.path();
}

// Copies the data directory `from` into `to` (which exists): its regular
// files, links followed since data may be installed as links, and its
// directories. Anything else (a FIFO, a device, a link that leads nowhere
// or round a loop) is named and refused: an empty string, else why not.
inline std::string copyDataDirectory(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    struct Level {
        fs::path from, to;
        dev_t device;
        ino_t inode;
    };
    std::vector<Level> path;  // the directories being copied, to see a loop
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0)
        return "cannot read the data directory " + from.string() + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "the data directory " + from.string() + " is not a directory";
    auto copyLevel = [&](auto& self, const fs::path& dir, const fs::path& into) -> std::string {
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path entry = it->path(), target = into / entry.filename();
            if (::stat(entry.c_str(), &st) != 0)
                return "cannot copy " + entry.string() + ": " + std::strerror(errno) +
                       (errno == ELOOP || errno == ENOENT ? " (a link that leads nowhere, or round a loop)" : "");
            if (S_ISREG(st.st_mode)) {
                if (!fs::copy_file(entry, target, ec)) return "cannot copy " + entry.string() + ": " + ec.message();
            } else if (S_ISDIR(st.st_mode)) {
                for (const Level& level : path)
                    if (level.device == st.st_dev && level.inode == st.st_ino)
                        return "cannot copy " + entry.string() + ": it leads round a loop to " + level.from.string();
                if (!fs::create_directory(target, ec)) return "cannot make " + target.string() + ": " + ec.message();
                path.push_back({entry, target, st.st_dev, st.st_ino});
                const std::string error = self(self, entry, target);
                path.pop_back();
                if (!error.empty()) return error;
            } else {
                return "cannot copy " + entry.string() + ": it is not a regular file";
            }
        }
        if (ec) return "cannot read the directory " + dir.string() + ": " + ec.message();
        return {};
    };
    path.push_back({from, to, st.st_dev, st.st_ino});
    return copyLevel(copyLevel, from, to);
}

}  // namespace rozed
