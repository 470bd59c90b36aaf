// SPDX-License-Identifier: MIT
#pragma once
// The one place the program writes and reads files through POSIX: a write
// that goes on until every byte is out, a sync that says whether it lasted,
// a replacement that is old or new and never torn, directories that last
// once made, and a read that neither follows a FIFO nor takes anything but a
// regular file. The saves directory, the settings, the recordings and the
// pictures the program writes all go through here.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace rozed {

// denied: the file is there, but this user may not read it.
enum class FileRead { ok, missing, notAFile, tooLarge, denied, failed };

// The whole file, if it is a regular file of at most `cap` bytes (else `out`
// is empty); a FIFO is never waited on. Links are followed: the data may be
// installed as links.
FileRead readPlainFile(const std::string& path, std::size_t cap, std::string& out);
// The same for a descriptor opened by the caller, which is closed either way.
FileRead readOpenFile(int fd, std::size_t cap, std::string& out);
// What a failed open of a file to read means, from its errno.
FileRead readFailureOf(int error);

// Why a call failed, in a player's words ("the disk is full", "the file
// system is read-only", ...), from its errno.
std::string reasonOf(int error);

// Writes every byte, going on after a short write or a signal; false with
// errno set when the file takes no more.
bool writeAll(int fd, std::string_view bytes);
// Makes a directory's entries last. A file system that cannot sync a
// directory at all says EINVAL: like SQLite, that counts as done, since
// nothing more can be asked of it.
bool syncDirectory(int dirFd);

// Replaces `path` by `bytes` in one step: a fresh file beside it (created,
// never opened through a link), written whole, synced, renamed over the
// old one, and the directory synced. Returns what went wrong ("cannot
// write PATH: reason"), or an empty string; on a failure the old file is
// as it was.
std::string replaceFile(const std::string& path, std::string_view bytes, mode_t mode);

// Creates (or truncates) `path` and writes every byte, as any program's
// output file: a link is followed, nothing is synced. Returns what went
// wrong ("cannot create PATH: reason", "cannot write PATH: reason"), or an
// empty string.
std::string writeWholeFile(const std::string& path, std::string_view bytes, mode_t mode);
// The same, giving the errno of the step that failed (0: all written), for
// a program that says it in its own words.
int writeOutputFile(const std::string& path, std::string_view bytes, mode_t mode);
// Creates (or truncates) `path` to write to as it goes (a recording): the
// descriptor, or -1 with errno set. Written with writeAll.
int createOutputFile(const std::string& path, mode_t mode);

// Reads a file that may also be a pipe or a terminal (a key script): a
// regular file at its own size, anything else in pieces as they come, and
// given up once it sends nothing for `silenceMs` (a FIFO nobody writes
// would be waited on for ever). Refused past `cap`, no more of it read;
// `out` is empty unless it was read whole.
enum class StreamRead { ok, failed, tooLarge, silent };
StreamRead readStream(const std::string& path, std::size_t cap, int silenceMs, std::string& out);

// `dir / name`, as std::filesystem::path joins them on POSIX: a name from
// the root replaces the directory, and a separator goes between the two
// unless the directory ends with one. Plain string work, so the web page
// carries none of <filesystem>.
std::string joinPath(std::string_view dir, std::string_view name);

// Creates the directory and every missing parent with `mode`, each synced
// into its parent up to the first that was already there, so that a file
// saved in it lasts. Returns what went wrong, or an empty string.
std::string makeDirectories(const std::string& path, mode_t mode);

}  // namespace rozed
