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

class SavesDirectory {
public:
    // A load may read a directory it cannot lock because it cannot write
    // there at all; a save never works unlocked.
    enum class Use { saving, loading };
    // Opens the directory and takes its lock, waiting up to lockWaitSeconds
    // for another copy of the game; throws MachineFailure when either cannot
    // be had.
    SavesDirectory(const std::string& dir, Use use);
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
    // Replaces the files, all of one stem, as one. Throws MachineFailure when
    // the old files still stand; returns once the new ones have won (a load
    // completes what a failure after that point leaves undone).
    void commit(std::string_view stem, std::span<const NewFile> files);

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
    bool undoCommit(std::span<const NewFile> files, const std::string& token, std::string_view stem) const;
    void lock(const std::string& shown, Use use);
    enum class LockFile { taken, held, unavailable };
    LockFile tryLockFile();
    enum class Owner { alive, gone, torn };
    Owner ownerOf(std::string_view name, unsigned long long* inode) const;
    void breakStaleLock();

    int fd_ = -1;
    bool holdsLockFile_ = false;
    std::string lockOwner_;  // "pid boot-id host" of this copy
    // A lock file without its owner's line: a copy that crashed between
    // creating it and writing it. Its inode, and how often it was seen so.
    unsigned long long tornInode_ = 0;
    int tornSightings_ = 0;
};

constexpr int lockWaitSeconds = 5;

}  // namespace rozed
