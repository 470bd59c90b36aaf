// SPDX-License-Identifier: MIT
#pragma once
// The directory saved games live in, as a save and a load reach it: every
// file is opened without following a link or waiting on a FIFO, new files
// are written to fresh temporaries and moved into place together under a
// commit record (machine/storage/commitRecord.h), and every step that must
// last is synced before the next one relies on it. One copy of the game at a
// time works in the directory: it holds the directory's lock while it is
// open, a flock where the file system has one, else a lock file.
// Only the machine's own file code includes this header.
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/storage/commitRecord.h"
#include "machine/storage/files.h"

namespace rozed {

// The file that locks a saves directory whose file system has no flock.
constexpr std::string_view lockFileName = "saves.lock";

constexpr int lockWaitSeconds = 5;
// A save or a load holds the lock for milliseconds. A lock file whose owner
// cannot be asked (it runs elsewhere, or its process id now names another
// process) and that stays the same for this long is left by a copy that is
// gone: it is taken over, well within the wait.
constexpr int lockTakeOverSeconds = 3;

// How the directory is locked; the tests shorten the times and lock as a
// file system without flock does.
struct Locking {
    bool tryFlock = true;  // false: the lock file alone, as where flock fails
    std::chrono::milliseconds wait = std::chrono::seconds(lockWaitSeconds);
    std::chrono::milliseconds takeOver = std::chrono::seconds(lockTakeOverSeconds);
    // A lock file without its owner's line is left by a crash between its
    // creation and its writing once it stays so for this long.
    std::chrono::milliseconds tornTakeOver = std::chrono::seconds(1);
};

class SavesDirectory {
public:
    // A load may read a directory it cannot lock because it cannot write
    // there at all; a save never works unlocked.
    enum class Use { saving, loading };
    // Opens the directory and takes its lock, waiting up to lockWaitSeconds
    // for another copy of the game; throws MachineFailure when either cannot
    // be had.
    SavesDirectory(const std::string& dir, Use use, Locking locking = {});
    ~SavesDirectory();
    SavesDirectory(const SavesDirectory&) = delete;
    SavesDirectory& operator=(const SavesDirectory&) = delete;

    using Read = FileRead;
    // The whole file, if it is a regular file of at most `cap` bytes.
    Read read(std::string_view name, std::size_t cap, std::string& out) const;

    struct Found {
        Read result = Read::missing;
        std::string bytes;
    };
    // Reads files of one stem (at most maxTextFileBytes each) as the last
    // save of them left them: a save cut short after its record was in place
    // is finished, one that never got that far is thrown away. Where that
    // cannot be written (a read-only directory, a record that is no file),
    // the load decides from what it reads: the new files from a valid
    // record's temporaries that match it, else the old files. Throws
    // MachineFailure when a file cannot be read, or when a record stands
    // whose files were changed by hand and do not belong together.
    void readSettled(std::string_view stem, std::span<const std::string> names, std::span<Found> found);

    enum class Settled { whole, broken };
    // The same settling, for a save: broken when a record stands that can be
    // neither finished nor undone. Throws MachineFailure when the directory
    // cannot be read or changed.
    Settled settle(std::string_view stem);

    struct NewFile {
        std::string_view name;
        std::string_view bytes;
    };
    // How a commit that did not throw ended. lasts: the new files have won,
    // on the disk too (a load completes what a failure after that point
    // leaves undone). uncertain: the record naming them is in place, but the
    // disk failed to say that it lasts and took no undoing that lasts, so
    // after a power loss it may hold the new files or the old, each whole;
    // as the directory stands, the next load takes the new ones.
    enum class Committed { lasts, uncertain };
    // Replaces the files, all of one stem, as one. Throws MachineFailure when
    // the old files still stand, on the disk too.
    Committed commit(std::string_view stem, std::span<const NewFile> files);

private:
    // What a stem's record says, from reading alone.
    struct Decision {
        enum class Kind { noRecord, stray, rollBack, rollForward, broken } kind = Kind::noRecord;
        std::optional<CommitRecord> record;
        std::vector<bool> ready;            // each file's temporary holds its new bytes
        std::vector<std::string> newBytes;  // each file's new bytes, for a roll forward
    };
    Decision decide(std::string_view stem) const;
    // Carries the decision out; false when a roll forward could not be written.
    bool apply(const Decision& d, std::string_view stem) const;
    void setAside(const std::string& name) const;
    void removeLeftovers(std::string_view stem) const;
    void writeFresh(const std::string& name, std::string_view bytes) const;
    bool sync() const;
    enum class Undone { lasting, unsure, impossible };
    Undone undoCommit(std::span<const NewFile> files, const std::string& token, std::string_view stem) const;
    void lock(const std::string& shown, Use use);
    enum class LockFile { taken, held, unavailable };
    LockFile tryLockFile();
    // What a lock file says of its owner: gone (known to be), alive (a
    // process of this system that runs), elsewhere (another system, or a
    // system that cannot be told), torn (no owner's line).
    enum class Owner { alive, gone, elsewhere, torn };
    struct LockSeen {
        Owner owner = Owner::alive;
        unsigned long long inode = 0;
        std::string bytes;
        bool read = false;  // false: the file could not be read (gone already, say)
    };
    LockSeen ownerOf(std::string_view name) const;
    void breakStaleLock(const LockSeen& judged);

    int fd_ = -1;
    Locking locking_;
    bool holdsLockFile_ = false;
    std::string lockOwner_;  // "pid boot-id host" of this copy
    // The lock file as last seen held, and since when it has stood so.
    LockSeen watched_;
    std::chrono::steady_clock::time_point watchedSince_{};
};

}  // namespace rozed
