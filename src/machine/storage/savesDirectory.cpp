// SPDX-License-Identifier: MIT
#include "machine/storage/savesDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "machine/failure.h"
#include "machine/items.h"

namespace rozed {

namespace {

// Another copy of the game that finds the lock taken tries again this often.
constexpr auto lockRetry = std::chrono::milliseconds(10);
constexpr std::size_t maxLockFileBytes = 512;
constexpr std::string_view breakFileName = "saves.lock.break";
constexpr mode_t newFileMode = 0666;  // less the umask, as any file the player makes

// Lock files this process holds now, in any saves directory: a lock file
// naming this process that none of its own holds was left by an earlier
// process of the same id (a game run as pid 1 in a container, say).
std::atomic<int>& lockFilesHeldHere() {
    static std::atomic<int> held{0};
    return held;
}

// Who this copy of the game is, for a lock file: its process, the boot of
// the system it runs on, and the system's name, since a directory on a
// network mount may be shared with copies that run elsewhere.
std::string thisOwner() {
    std::string boot;
    // assign(1, ...): GCC 12 at -O3 takes a literal assigned here for an
    // overlapping copy (-Wrestrict, a false positive in libstdc++).
    if (readPlainFile("/proc/sys/kernel/random/boot_id", 64, boot) != FileRead::ok || boot.empty()) boot.assign(1, '-');
    if (boot.back() == '\n') boot.pop_back();
    std::replace(boot.begin(), boot.end(), ' ', '-');
    struct utsname system {};
    std::string host = uname(&system) == 0 ? system.nodename : "-";
    std::replace(host.begin(), host.end(), ' ', '-');
    return std::to_string(static_cast<long>(getpid())) + " " + boot + " " + host;
}

struct LockOwner {
    long pid = 0;
    std::string boot, host;
};

std::optional<LockOwner> readOwner(std::string_view line) {
    if (!line.ends_with('\n')) return {};
    line.remove_suffix(1);
    const auto first = line.find(' '), second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos || first == 0) return {};
    LockOwner owner;
    for (char c : line.substr(0, first)) {
        if (c < '0' || c > '9' || owner.pid > 1'000'000'000) return {};
        owner.pid = owner.pid * 10 + (c - '0');
    }
    owner.boot = line.substr(first + 1, second - first - 1);
    owner.host = line.substr(second + 1);
    if (owner.pid <= 0 || owner.boot.empty() || owner.host.empty()) return {};
    return owner;
}

// Who holds a lock, as a failure names it.
std::string holderOf(std::string_view bytes) {
    const std::optional<LockOwner> owner = readOwner(bytes);
    if (!owner) return "a lock file without its owner's line";
    std::string host = owner->host.substr(0, 64);
    return "process " + std::to_string(owner->pid) + " on " + host;
}

}  // namespace

// ---- the lock ----

SavesDirectory::SavesDirectory(const std::string& dir, Use use, Locking locking) : locking_(locking) {
    const std::string shown = dir.empty() ? std::string(".") : dir;
    fd_ = open(shown.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) fail(shown, "the saves directory cannot be opened: " + reasonOf(errno));
    try {
        lock(shown, use);
    } catch (const MachineFailure&) {
        close(fd_);
        throw;
    }
}

// Closing the descriptor gives a flock back. Nothing was written through
// it, so a failing close loses nothing.
SavesDirectory::~SavesDirectory() {
    if (holdsLockFile_) {
        unlinkat(fd_, std::string(lockFileName).c_str(), 0);
        --lockFilesHeldHere();
    }
    close(fd_);
}

void SavesDirectory::lock(const std::string& shown, Use use) {
    const auto deadline = std::chrono::steady_clock::now() + locking_.wait;
    bool flockWorks = locking_.tryFlock;
    for (;;) {
        if (flockWorks) {
            if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
            if (errno == EINTR) continue;
            // Anything but "taken" (ENOLCK on a network mount, say): this
            // file system has no flock, and a lock file takes its place.
            flockWorks = errno == EWOULDBLOCK;
            if (!flockWorks) continue;
        } else {
            const LockFile got = tryLockFile();
            if (got == LockFile::taken) return;
            if (got == LockFile::unavailable) {
                // No copy of the game can write here either, so none can
                // change the files between a load's reads.
                if (use == Use::loading && (errno == EROFS || errno == EACCES || errno == EPERM)) return;
                fail(joinPath(shown, lockFileName), "the lock file cannot be made: " + reasonOf(errno));
            }
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            if (flockWorks) fail(shown, "another copy of the game is saving here");
            fail(joinPath(shown, lockFileName), "the saves directory stays locked by " + holderOf(watched_.bytes) +
                                                    (watched_.owner == Owner::alive ? ", which runs" : ""));
        }
        std::this_thread::sleep_for(lockRetry);
    }
}

SavesDirectory::LockFile SavesDirectory::tryLockFile() {
    if (lockOwner_.empty()) lockOwner_ = thisOwner();
    const std::string name(lockFileName);
    const int fd = openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
        const bool written = writeAll(fd, lockOwner_ + "\n");
        const int error = errno;
        if (close(fd) == 0 && written) {
            holdsLockFile_ = true;
            ++lockFilesHeldHere();
            return LockFile::taken;
        }
        unlinkat(fd_, name.c_str(), 0);
        errno = error;
        return LockFile::unavailable;
    }
    if (errno != EEXIST) return LockFile::unavailable;
    const LockSeen seen = ownerOf(name);
    if (!seen.read) return LockFile::held;  // gone already, or not ours to judge: try again
    const auto now = std::chrono::steady_clock::now();
    if (!watched_.read || seen.inode != watched_.inode || seen.bytes != watched_.bytes) {
        watched_ = seen;
        watchedSince_ = now;
    }
    // A lock held by nobody who can be asked is taken over once it has
    // stood unchanged longer than any save holds one.
    const auto stood = now - watchedSince_;
    if (seen.owner == Owner::gone || (seen.owner == Owner::torn && stood >= locking_.tornTakeOver) ||
        stood >= locking_.takeOver)
        breakStaleLock(seen);
    return LockFile::held;
}

// A lock's owner is gone only when it is known to be: it ran on this system,
// and either in an earlier boot, or as a process that no longer exists, or
// as this process while it holds no lock file. An owner elsewhere, or one
// that cannot be told, may still run.
SavesDirectory::LockSeen SavesDirectory::ownerOf(std::string_view name) const {
    LockSeen seen;
    const int fd = openat(fd_, std::string(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return seen;
    struct stat st {};
    if (fstat(fd, &st) == 0) seen.inode = static_cast<unsigned long long>(st.st_ino);
    if (readOpenFile(fd, maxLockFileBytes, seen.bytes) != FileRead::ok) return seen;
    seen.read = true;
    const std::optional<LockOwner> owner = readOwner(seen.bytes);
    const std::optional<LockOwner> self = readOwner(lockOwner_ + "\n");
    if (!owner) seen.owner = Owner::torn;
    else if (!self || owner->host != self->host || self->boot == "-") seen.owner = Owner::elsewhere;
    else if (owner->boot != self->boot) seen.owner = Owner::gone;
    else if (owner->pid == self->pid) seen.owner = lockFilesHeldHere() == 0 ? Owner::gone : Owner::alive;
    else seen.owner = kill(static_cast<pid_t>(owner->pid), 0) != 0 && errno == ESRCH ? Owner::gone : Owner::alive;
    return seen;
}

// Only the copy that holds the break file may remove a stale lock, and it
// judges the lock again once it holds it: it removes only the very lock it
// judged stale (the same file, the same owner's line), so no copy ever
// removes a lock that another has just taken in the stale one's place.
void SavesDirectory::breakStaleLock(const LockSeen& judged) {
    const std::string breakName(breakFileName);
    const int fd = openat(fd_, breakName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A break file whose owner died while breaking: it goes, and the
        // break is tried again.
        if (errno == EEXIST && ownerOf(breakName).owner == Owner::gone) unlinkat(fd_, breakName.c_str(), 0);
        return;
    }
    const bool written = writeAll(fd, lockOwner_ + "\n");
    close(fd);
    const LockSeen now = written ? ownerOf(lockFileName) : LockSeen{};
    if (now.read && now.inode == judged.inode && now.bytes == judged.bytes)
        unlinkat(fd_, std::string(lockFileName).c_str(), 0);
    watched_ = {};
    unlinkat(fd_, breakName.c_str(), 0);
}

// ---- reading ----

SavesDirectory::Read SavesDirectory::read(std::string_view name, std::size_t cap, std::string& out) const {
    const int fd = openat(fd_, std::string(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return readFailureOf(errno);
    return readOpenFile(fd, cap, out);
}

bool SavesDirectory::sync() const { return syncDirectory(fd_); }

SavesDirectory::Decision SavesDirectory::decide(std::string_view stem) const {
    using Kind = Decision::Kind;
    Decision d;
    std::string bytes;
    const Read readRecord = read(commitRecordName(stem), maxCommitRecordBytes, bytes);
    if (readRecord == Read::missing) return d;
    if (readRecord == Read::failed) fail(commitRecordName(stem), "cannot be read");
    // No whole record of this stem (a damaged one, an unreadable one, a
    // directory): whatever it is, it commits nothing.
    d.record = readRecord == Read::ok ? readCommitRecord(bytes) : std::nullopt;
    if (!d.record || d.record->stem != stem) {
        d.record.reset();
        d.kind = Kind::stray;
        return d;
    }
    bool allThere = true, anyInPlace = false;
    for (const CommitRecord::File& f : d.record->files) {
        // No file of the game is larger than a text file may be, whatever a record says.
        const std::size_t cap = std::min(f.check.bytes, maxTextFileBytes);
        std::string inFile, inTemporary;
        const Read final = read(f.name, cap, inFile);
        const Read temporary = read(temporaryName(f.name, d.record->token), cap, inTemporary);
        if (final == Read::failed || temporary == Read::failed) fail(f.name, "cannot be read");
        const bool inPlace = final == Read::ok && checkOf(inFile) == f.check;
        d.ready.push_back(temporary == Read::ok && checkOf(inTemporary) == f.check);
        d.newBytes.push_back(inPlace ? std::move(inFile) : d.ready.back() ? std::move(inTemporary) : std::string());
        anyInPlace = anyInPlace || inPlace;
        allThere = allThere && (inPlace || d.ready.back());
    }
    // The record won when every new file is there; none of them reached its
    // place when the old ones all stand; anything else was changed by hand.
    d.kind = allThere ? Kind::rollForward : anyInPlace ? Kind::broken : Kind::rollBack;
    return d;
}

void SavesDirectory::setAside(const std::string& name) const {
    // A regular file goes; anything else in its place (a directory, say) is
    // moved out of the way under a leftover's name, which the next save
    // removes (a directory once it is empty).
    if (unlinkat(fd_, name.c_str(), 0) == 0 || errno == ENOENT) return;
    // Not the name of this save's own temporary of the record.
    const std::string pid = std::to_string(static_cast<long>(getpid()));
    for (std::size_t zeros = 1; zeros <= 4; ++zeros) {
        // Built whole rather than grown in place: GCC 12 at -O3 takes an
        // insert at the front for an overlapping copy (-Wrestrict).
        const std::string token = std::string(zeros, '0') + pid;
        if (renameat(fd_, name.c_str(), fd_, temporaryName(name, token).c_str()) == 0) return;
    }
}

bool SavesDirectory::apply(const Decision& d, std::string_view stem) const {
    using Kind = Decision::Kind;
    const std::string recordName = commitRecordName(stem);
    switch (d.kind) {
        case Kind::noRecord:
        case Kind::broken: return true;
        case Kind::stray: setAside(recordName); return true;
        case Kind::rollBack:
            for (const CommitRecord::File& f : d.record->files)
                unlinkat(fd_, temporaryName(f.name, d.record->token).c_str(), 0);
            unlinkat(fd_, recordName.c_str(), 0);
            return true;
        case Kind::rollForward: break;
    }
    // Move the rest of the new files into place; the record goes once the moves last.
    for (std::size_t i = 0; i < d.ready.size(); ++i) {
        const CommitRecord::File& f = d.record->files[i];
        if (d.ready[i] && renameat(fd_, temporaryName(f.name, d.record->token).c_str(), fd_, f.name.c_str()) != 0)
            return false;
    }
    if (!sync()) return false;
    unlinkat(fd_, recordName.c_str(), 0);
    return true;
}

SavesDirectory::Settled SavesDirectory::settle(std::string_view stem) {
    const Decision d = decide(stem);
    if (d.kind == Decision::Kind::broken) return Settled::broken;
    if (!apply(d, stem)) fail(commitRecordName(stem), "a save cut short cannot be finished");
    return Settled::whole;
}

void SavesDirectory::readSettled(std::string_view stem, std::span<const std::string> names, std::span<Found> found) {
    const Decision d = decide(stem);
    if (d.kind == Decision::Kind::broken)
        fail(names.front(), "was left half-saved and its files do not belong together");
    // What cannot be written now is written by a later load or save; this
    // one takes the new files from what it read.
    const bool inMemory = !apply(d, stem) && d.kind == Decision::Kind::rollForward;
    for (std::size_t i = 0; i < names.size(); ++i) {
        found[i] = {};
        if (inMemory)
            for (std::size_t k = 0; k < d.record->files.size(); ++k)
                if (d.record->files[k].name == names[i]) found[i] = {Read::ok, d.newBytes[k]};
        if (found[i].result != Read::ok) found[i].result = read(names[i], maxTextFileBytes, found[i].bytes);
    }
}

// ---- writing ----

void SavesDirectory::writeFresh(const std::string& name, std::string_view bytes) const {
    // Created here and now: a link, a FIFO or a file planted under this name
    // makes the open fail instead of being written through.
    const int fd = openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, newFileMode);
    if (fd < 0) fail(name, "cannot be created: " + reasonOf(errno));
    int error = writeAll(fd, bytes) && fsync(fd) == 0 ? 0 : errno;
    if (close(fd) != 0 && !error) error = errno;
    if (error) {
        unlinkat(fd_, name.c_str(), 0);
        fail(name, "cannot be written: " + reasonOf(error));
    }
}

void SavesDirectory::removeLeftovers(std::string_view stem) const {
    // Temporaries of this stem that a save cut short left behind, and what
    // was set aside. The lock is held, so none belongs to a save still running.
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
    for (const std::string& name : leftovers)
        if (unlinkat(fd_, name.c_str(), 0) != 0 && errno == EISDIR) unlinkat(fd_, name.c_str(), AT_REMOVEDIR);
}

// Takes a save back after its record was put in place, before any new file
// was moved: a record that lacks one of its new files undoes itself, so the
// undo has happened once one new file is gone and the directory's sync says
// that lasts (lasting); unsure when it may not; impossible when nothing
// could be removed, and the record stands.
SavesDirectory::Undone SavesDirectory::undoCommit(std::span<const NewFile> files, const std::string& token,
                                                  std::string_view stem) const {
    bool undone = false;
    for (const NewFile& f : files) undone = unlinkat(fd_, temporaryName(f.name, token).c_str(), 0) == 0 || undone;
    if (!undone) return Undone::impossible;
    unlinkat(fd_, commitRecordName(stem).c_str(), 0);
    return sync() ? Undone::lasting : Undone::unsure;
}

SavesDirectory::Committed SavesDirectory::commit(std::string_view stem, std::span<const NewFile> files) {
    if (files.empty()) return Committed::lasts;
    // A broken record stays until the new one below takes its place, so its
    // files never pass for a whole pair.
    const bool wasBroken = settle(stem) == Settled::broken;
    removeLeftovers(stem);
    // A directory in a new file's place could not be replaced: say so now,
    // while the old files still stand, rather than half-way through the moves.
    for (const NewFile& f : files) {
        struct stat st {};
        if (fstatat(fd_, std::string(f.name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            fail(f.name, "is a directory, which a saved game cannot replace");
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
    const bool named = sync();
    const int error = errno;
    if (!named || renameat(fd_, recordTemporary.c_str(), fd_, recordName.c_str()) != 0) {
        const int why = named ? errno : error;
        unlinkat(fd_, recordTemporary.c_str(), 0);
        removeTemporaries(written);
        fail(recordName, "cannot be written: " + reasonOf(why));
    }
    // The record is in place. Once its rename lasts, the save has happened,
    // whatever fails after it: the next load finishes the moves. When it is
    // not known to last, the save is taken back if that can be made to last
    // (never a save that replaced a broken record: taking it back would
    // leave the broken record's files as a pair). Otherwise the disk may keep
    // either pair, each whole, and no later sync can tell which: a sync that
    // failed once may pass the next time without the change it lost. The
    // record and the new files then stand untouched for the next load, since
    // moving files whose record may not last could mix the pair on a disk
    // that keeps the moves and loses the record.
    if (!sync()) {
        const int syncError = errno;
        if (!wasBroken) switch (undoCommit(files, token, stem)) {
                case Undone::lasting:
                    fail(recordName, "was taken back, since the disk could not make it last: " + reasonOf(syncError));
                case Undone::unsure:
                case Undone::impossible: break;
            }
        return Committed::uncertain;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string from = temporaryName(files[i].name, token), to(files[i].name);
        if (renameat(fd_, from.c_str(), fd_, to.c_str()) == 0) continue;
        if (renameat(fd_, from.c_str(), fd_, to.c_str()) == 0) continue;
        return Committed::lasts;  // the record stands, and the next load finishes the move
    }
    // The record goes only once the moves are sure to last.
    if (sync()) unlinkat(fd_, recordName.c_str(), 0);
    return Committed::lasts;
}

}  // namespace rozed
