// SPDX-License-Identifier: MIT
#pragma once
// The commit record of a save: a small file beside the files a save replaces
// ("game7.commit" beside "game7.sav" and "game7.obj") that names them with
// the length and CRC-32 of each new one. A save writes its new files to
// temporaries, syncs them, and only then puts the record in place: from that
// moment the new files have won, and a save cut short by a crash or a power
// loss is finished by the next load. Without a whole record there is nothing
// to finish, and the old files stand.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rozed {

// Enough to tell a whole new file from the old one or from a torn one.
struct FileCheck {
    std::size_t bytes = 0;
    std::uint32_t crc = 0;
    bool operator==(const FileCheck&) const = default;
};
FileCheck checkOf(std::string_view bytes);

struct CommitRecord {
    struct File {
        std::string name;  // the stem, a dot and a short extension
        FileCheck check;   // of the new file
    };
    std::string stem;   // "game7": what the files' names share
    std::string token;  // digits that mark the save's temporaries
    std::vector<File> files;
};

// How many files one record may name: a saved game has two.
constexpr std::size_t maxCommitFiles = 4;
// A whole record is a few dozen bytes.
constexpr std::size_t maxCommitRecordBytes = 1024;

// A file name without its last extension: "game7.sav" gives "game7".
std::string_view stemOf(std::string_view name);
std::string commitRecordName(std::string_view stem);
// Where a new file (or the record itself) is written before it is moved
// into place: "game7.sav.4242.tmp". Only a save of the same stem makes names
// of this shape, so leftovers are told apart from every other file.
std::string temporaryName(std::string_view name, std::string_view token);
bool isTemporaryOf(std::string_view entry, std::string_view stem);

std::string writeCommitRecord(const CommitRecord& record);
// Nothing unless the bytes are exactly a record as written: a torn, damaged
// or hand-made one is no record.
std::optional<CommitRecord> readCommitRecord(std::string_view bytes);

}  // namespace rozed
