// SPDX-License-Identifier: MIT
#pragma once
// The directory saved games live in, as a save and a load reach it: every
// file is opened without following a link or waiting on a FIFO, new files
// are written to fresh temporaries and moved into place together under a
// commit record (machine/storage/commitRecord.h), and every step that must last is
// synced before the next one relies on it. One copy of the game at a time
// works in the directory: it holds the directory's lock while it is open.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace rozed {

class SavesDirectory {
public:
    // Opens the directory and takes its lock; throws MachineFailure when
    // either cannot be had.
    explicit SavesDirectory(const std::filesystem::path& dir);
    ~SavesDirectory();
    SavesDirectory(const SavesDirectory&) = delete;
    SavesDirectory& operator=(const SavesDirectory&) = delete;

    enum class Read { ok, missing, notAFile, tooLarge, failed };
    // The whole file, if it is a regular file of at most `cap` bytes.
    Read read(std::string_view name, std::size_t cap, std::string& out) const;

    enum class Settled { whole, broken };
    // Finishes a save of the stem's files that a crash cut short after its
    // record was in place, or throws away one that never got that far. Broken
    // when a record stands that can be neither finished nor undone (its files
    // were changed by hand): the files do not belong together. Throws
    // MachineFailure when the directory cannot be read or changed.
    Settled settle(std::string_view stem);

    struct NewFile {
        std::string_view name;
        std::string_view bytes;
    };
    // Replaces the files, all of one stem, as one. Throws MachineFailure when
    // the old files still stand untouched; returns once the new ones have
    // won for good (a load completes what a failure here may leave undone).
    void commit(std::string_view stem, std::span<const NewFile> files);

private:
    void removeLeftovers(std::string_view stem) const;
    void writeFresh(const std::string& name, std::string_view bytes) const;
    bool sync() const;
    void undoCommit(std::span<const NewFile> files, const std::string& token, std::string_view stem) const;

    int fd_ = -1;
};

// Reads a file of any directory the same way: no FIFO is waited on and only
// a regular file is read. Links are followed: the data may be installed as links.
SavesDirectory::Read readPlainFile(const std::filesystem::path& path, std::size_t cap, std::string& out);

}  // namespace rozed
