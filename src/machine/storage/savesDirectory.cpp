// SPDX-License-Identifier: MIT
#include "machine/storage/savesDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "machine/storage/commitRecord.h"
#include "machine/failure.h"
#include "machine/items.h"

namespace rozed {

namespace {

// A save holds the lock for a few milliseconds; another copy of the game
// that finds it taken waits this long before it gives up.
constexpr int lockTries = 100;
constexpr auto lockWait = std::chrono::milliseconds(10);
constexpr mode_t newFileMode = 0666;  // less the umask, as any file the player makes

// Reads an open descriptor to its end, if it is a regular file of at most
// `cap` bytes; closes it either way. The descriptor's own fstat decides, so
// the file cannot be swapped between the test and the read.
SavesDirectory::Read readOpenFile(int fd, std::size_t cap, std::string& out) {
    using Read = SavesDirectory::Read;
    struct stat st {};
    Read result = Read::ok;
    if (fstat(fd, &st) != 0)
        result = Read::failed;
    else if (!S_ISREG(st.st_mode))
        result = Read::notAFile;
    else if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > cap)
        result = Read::tooLarge;
    if (result == Read::ok) {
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
                result = Read::failed;
                break;
            }
            if (n == 0) break;
            have += static_cast<std::size_t>(n);
        }
        out.resize(have);
        if (result == Read::ok && have > cap) result = Read::tooLarge;  // it grew while being read
    }
    if (close(fd) != 0 && result == Read::ok) result = Read::failed;
    if (result != Read::ok) out.clear();
    return result;
}

SavesDirectory::Read openFailure() {
    using Read = SavesDirectory::Read;
    switch (errno) {
        case ENOENT:
            return Read::missing;
        case ELOOP:   // a link, refused by O_NOFOLLOW
        case EMLINK:  // the same, on some systems
        case ENXIO:   // a socket
        case EISDIR:
            return Read::notAFile;
        default:
            return Read::failed;
    }
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

SavesDirectory::Read readPlainFile(const std::filesystem::path& path, std::size_t cap, std::string& out) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return openFailure();
    return readOpenFile(fd, cap, out);
}

SavesDirectory::SavesDirectory(const std::filesystem::path& dir) {
    const std::string shown = dir.empty() ? std::string(".") : dir.string();
    fd_ = open(shown.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) fail(shown, "the saves directory cannot be opened");
    for (int tries = 1;; ++tries) {
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0) break;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) break;  // a file system without locks is used unlocked
        if (tries == lockTries) {
            close(fd_);
            fail(shown, "another copy of the game is saving here");
        }
        std::this_thread::sleep_for(lockWait);
    }
}

// Closing the descriptor gives the lock back. Nothing was written through
// it, so a failing close loses nothing.
SavesDirectory::~SavesDirectory() { close(fd_); }

SavesDirectory::Read SavesDirectory::read(std::string_view name, std::size_t cap, std::string& out) const {
    const int fd = openat(fd_, std::string(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return openFailure();
    return readOpenFile(fd, cap, out);
}

bool SavesDirectory::sync() const {
    // A file system that cannot sync a directory says so with EINVAL; there
    // is nothing more to be done there.
    return fsync(fd_) == 0 || errno == EINVAL;
}

void SavesDirectory::writeFresh(const std::string& name, std::string_view bytes) const {
    // Created here and now: a link, a FIFO or a file planted under this name
    // makes the open fail instead of being written through.
    const int fd = openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, newFileMode);
    if (fd < 0) fail(name, "cannot be created");
    const bool whole = writeAll(fd, bytes) && fsync(fd) == 0;
    if (close(fd) != 0 || !whole) {
        unlinkat(fd_, name.c_str(), 0);
        fail(name, "cannot be written");
    }
}

void SavesDirectory::removeLeftovers(std::string_view stem) const {
    // Temporaries of this stem that a save cut short left behind. The lock
    // is held, so none belongs to a save still running.
    const int listFd = dup(fd_);
    if (listFd < 0) return;
    DIR* list = fdopendir(listFd);
    if (!list) {
        close(listFd);
        return;
    }
    rewinddir(list);  // the duplicate shares the directory's position
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(list))
        if (isTemporaryOf(entry->d_name, stem)) leftovers.emplace_back(entry->d_name);
    closedir(list);
    for (const std::string& name : leftovers) unlinkat(fd_, name.c_str(), 0);
}

SavesDirectory::Settled SavesDirectory::settle(std::string_view stem) {
    const std::string recordName = commitRecordName(stem);
    std::string bytes;
    const Read readRecord = read(recordName, maxCommitRecordBytes, bytes);
    if (readRecord == Read::missing) return Settled::whole;
    if (readRecord == Read::failed) fail(recordName, "cannot be read");
    const std::optional<CommitRecord> record = readRecord == Read::ok ? readCommitRecord(bytes) : std::nullopt;
    if (!record || record->stem != stem) {
        // No whole record of this stem: whatever it is, it commits nothing.
        unlinkat(fd_, recordName.c_str(), 0);
        return Settled::whole;
    }
    bool allThere = true, anyInPlace = false;
    std::vector<bool> ready;
    for (const CommitRecord::File& f : record->files) {
        // No file of the game is larger than a text file may be, whatever a record says.
        const std::size_t cap = std::min(f.check.bytes, maxTextFileBytes);
        std::string inFile, inTemporary;
        const Read final = read(f.name, cap, inFile);
        const Read temporary = read(temporaryName(f.name, record->token), cap, inTemporary);
        if (final == Read::failed || temporary == Read::failed) fail(f.name, "cannot be read");
        const bool inPlace = final == Read::ok && checkOf(inFile) == f.check;
        ready.push_back(temporary == Read::ok && checkOf(inTemporary) == f.check);
        anyInPlace = anyInPlace || inPlace;
        allThere = allThere && (inPlace || ready.back());
    }
    if (allThere) {
        // The record won: move the rest of the new files into place.
        for (std::size_t i = 0; i < ready.size(); ++i) {
            const CommitRecord::File& f = record->files[i];
            if (ready[i] && renameat(fd_, temporaryName(f.name, record->token).c_str(), fd_, f.name.c_str()) != 0)
                fail(f.name, "a save cut short cannot be finished");
        }
        if (!sync()) fail(recordName, "a save cut short cannot be finished");
        unlinkat(fd_, recordName.c_str(), 0);
        return Settled::whole;
    }
    if (!anyInPlace) {
        // None of the new files reached its place: the old ones stand.
        for (const CommitRecord::File& f : record->files)
            unlinkat(fd_, temporaryName(f.name, record->token).c_str(), 0);
        unlinkat(fd_, recordName.c_str(), 0);
        return Settled::whole;
    }
    return Settled::broken;
}

void SavesDirectory::undoCommit(std::span<const NewFile> files, const std::string& token, std::string_view stem) const {
    // The new files go first: a record left without them undoes itself at
    // the next load.
    for (const NewFile& f : files) unlinkat(fd_, temporaryName(f.name, token).c_str(), 0);
    unlinkat(fd_, commitRecordName(stem).c_str(), 0);
    sync();
    fail(files.front().name, "cannot be written");
}

void SavesDirectory::commit(std::string_view stem, std::span<const NewFile> files) {
    if (files.empty()) return;
    // A broken record stays until the new one below takes its place, so its
    // files never pass for a whole pair.
    const bool wasBroken = settle(stem) == Settled::broken;
    removeLeftovers(stem);
    // A directory in a new file's place could not be replaced: say so now,
    // while the old files still stand, rather than half-way through the moves.
    for (const NewFile& f : files) {
        struct stat st {};
        if (fstatat(fd_, std::string(f.name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            fail(f.name, "is a directory");
    }
    // Unique to this process among those that may save here at once.
    const std::string token = std::to_string(static_cast<unsigned long>(getpid()));
    const std::string recordName = commitRecordName(stem), recordTemporary = temporaryName(recordName, token);
    CommitRecord record{std::string(stem), token, {}};
    auto removeTemporaries = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) unlinkat(fd_, temporaryName(files[i].name, token).c_str(), 0);
    };
    std::size_t written = 0;
    try {
        for (const NewFile& f : files) {
            writeFresh(temporaryName(f.name, token), f.bytes);
            ++written;
            record.files.push_back({std::string(f.name), checkOf(f.bytes)});
        }
        writeFresh(recordTemporary, writeCommitRecord(record));
    } catch (const MachineFailure&) {
        removeTemporaries(written);
        throw;
    }
    // The new files' names must last before the record that points at them can.
    if (!sync() || renameat(fd_, recordTemporary.c_str(), fd_, recordName.c_str()) != 0) {
        unlinkat(fd_, recordTemporary.c_str(), 0);
        removeTemporaries(written);
        fail(recordName, "cannot be written");
    }
    // The record is in place: from here a crash ends in the new files.
    if (!sync() && !wasBroken) undoCommit(files, token, stem);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string from = temporaryName(files[i].name, token), to(files[i].name);
        if (renameat(fd_, from.c_str(), fd_, to.c_str()) == 0) continue;
        // Until the first file is moved, the save can still be taken back whole.
        if (i == 0 && !wasBroken) undoCommit(files, token, stem);
        if (renameat(fd_, from.c_str(), fd_, to.c_str()) == 0) continue;
        return;  // the record stands, and the next load finishes the move
    }
    // The record goes only once the moves are sure to last.
    if (sync()) unlinkat(fd_, recordName.c_str(), 0);
}

}  // namespace rozed
