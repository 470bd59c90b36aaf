// SPDX-License-Identifier: MIT
// The machine's sequential text files. Files the game reads come whole into
// memory when opened; files it writes are held in memory until committed,
// then replace the old ones through the saves directory's commit.
#include <algorithm>
#include <string>

#include "machine/failure.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "machine/savedGameFiles.h"
#include "machine/storage/files.h"
#include "machine/storage/savesDirectory.h"

namespace rozed {

namespace {

// An empty result stands for a good read, and callers test for that alone. A refused and a failed
// read leave the switch and share the last message.
std::string_view readFault(FileRead read) {
    switch (read) {
        case FileRead::ok: return {};
        case FileRead::missing: return "cannot be opened";
        case FileRead::notAFile: return "is not a plain file";
        case FileRead::tooLarge: return "too large to be one of the game's text files";
        case FileRead::denied:
        case FileRead::failed: break;
    }
    return "cannot be read";
}

}  // namespace

// A file opened for writing goes to the saves directory whatever its name, while a read goes there
// only for a saved game's file. With no directory configured, the bare name is left relative to
// the current one.
std::string Machine::pathOf(std::string_view name, bool forWriting) const {
    const std::string& dir = (forWriting || isSavedGameFile(name)) ? places_.saves : places_.data;
    return dir.empty() ? std::string(name) : joinPath(dir, name);
}

// Names of 1 to 64 bytes pass. The cast matters where char is signed: without it, bytes from 0x80
// up would be negative, compare below 32 and be refused.
bool Machine::isUnsafeFileName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name == "." || name == "..") return true;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) return true;
    return false;
}

std::array<Machine::PairFile, 2> Machine::readFilePair(std::string_view first, std::string_view second) {
    closeTextFile();
    for (std::string_view name : {first, second}) {
        if (isUnsafeFileName(name)) fail(name, "not a file name of the current directory");
        if (!isSavedGameFile(name)) fail(name, "not a file of a saved game");
    }
    // Both names must share a stem because one readSettled call settles the commit record of a
    // single stem, and naming the same file twice is no pair.
    if (stemOf(first) != stemOf(second) || first == second) fail(second, "not the other file of " + std::string(first));
    const std::array<std::string, 2> names{std::string(first), std::string(second)};
    std::array<SavesDirectory::Found, 2> found;
    // The directory is a temporary, so its lock is held only for this statement and is released
    // before the host is called below.
    SavesDirectory(places_.saves, SavesDirectory::Use::loading).readSettled(stemOf(first), names, found);
    // A pair this run did not save itself is what a replay of it needs too.
    if (const std::string stem(stemOf(first));
        found[0].result == FileRead::ok && found[1].result == FileRead::ok &&
        std::find(savedStems_.begin(), savedStems_.end(), stem) == savedStems_.end())
        host_.savedGameRead(stem, found[0].bytes, found[1].bytes);
    // A file's fault is returned with its bytes rather than thrown, so one missing file doesn't
    // hide the other. The failure comes when openTextBytes is given the faulty one.
    return {PairFile{std::move(found[0].bytes), readFault(found[0].result)},
            PairFile{std::move(found[1].bytes), readFault(found[1].result)}};
}

// The file counts as open only on the last line, so a bad name, a failed read or bytes that
// startReading refuses leave none open.
void Machine::openTextFile(std::string_view name, bool forWriting) {
    closeTextFile();
    if (isUnsafeFileName(name)) fail(name, "not a file name of the current directory");
    file_.name = std::string(name);
    file_.forWriting = forWriting;
    file_.contents.clear();
    if (!forWriting) {
        FileRead read;
        if (isSavedGameFile(name)) {
            // A save cut short is finished, or undone, before anything is read.
            const std::string names[] = {file_.name};
            SavesDirectory::Found found[1];
            SavesDirectory(places_.saves, SavesDirectory::Use::loading).readSettled(stemOf(name), names, found);
            read = found[0].result;
            file_.contents = std::move(found[0].bytes);
        } else {
            read = readPlainFile(pathOf(name), maxTextFileBytes, file_.contents);
        }
        if (const std::string_view fault = readFault(read); !fault.empty()) fail(name, fault);
        startReading();
    }
    file_.open = true;
}

// Opens bytes already in memory, such as half of a readFilePair result, without touching the disk
// again.
void Machine::openTextBytes(std::string_view name, PairFile file) {
    closeTextFile();
    if (!file.fault.empty()) fail(name, file.fault);
    file_.name = std::string(name);
    file_.forWriting = false;
    file_.contents = std::move(file.bytes);
    startReading();
    file_.open = true;
}

// Both openers must fill name and contents first: the check reads the contents and reports under
// the name, and the reader is built on those contents.
void Machine::startReading() {
    if (const std::string_view fault = checkTextBytes(file_.contents); !fault.empty()) fail(file_.name, fault);
    file_.reader.emplace(file_.contents);
}

std::string Machine::readText() {
    if (!file_.open || file_.forWriting) fail("", "no file open for reading");
    try {
        return file_.reader->readText();
    } catch (const MachineFailure& f) {
        const std::string name = file_.name;
        closeTextFile();  // a failed read leaves no file open
        fail(name, f.what());
    }
}

double Machine::readNumber() {
    if (!file_.open || file_.forWriting) fail("", "no file open for reading");
    try {
        return file_.reader->readNumber();
    } catch (const MachineFailure& f) {
        const std::string name = file_.name;
        closeTextFile();
        fail(name, f.what());
    }
}

void Machine::writeRecord(std::span<const RecordValue> values) {
    if (!file_.open || !file_.forWriting) fail("", "no file open for writing");
    writeRecordLine(file_.contents, values);
}

void Machine::closeTextFile() {
    if (!file_.open) return;
    // Cleared before the refusal below can throw, so the file is closed either way and a second
    // close does nothing.
    file_.open = false;
    file_.reader.reset();
    if (!file_.forWriting) return;
    // Held until committed; a file written twice keeps its last contents.
    for (PendingWrite& pending : pending_)
        if (pending.name == file_.name) {
            pending.bytes = std::move(file_.contents);
            return;
        }
    // Reached only for a name not yet pending, so rewriting a pending file works even when the
    // list is full. One commit takes files of one stem, at most maxCommitFiles; a refusal drops
    // the earlier writes too, so part of a set is never committed.
    if (pending_.size() == maxCommitFiles || (!pending_.empty() && stemOf(pending_[0].name) != stemOf(file_.name))) {
        const std::string name = file_.name;
        discardWrites();
        fail(name, "cannot be written with the files written before it");
    }
    pending_.push_back({file_.name, std::move(file_.contents)});
}

Machine::Durability Machine::commitWrites() {
    if (pending_.empty()) return Durability::lasts;
    std::array<SavesDirectory::NewFile, maxCommitFiles> files{};
    // These entries only view the pending names and bytes, so pending_ must stay unchanged until
    // commit returns.
    for (std::size_t i = 0; i < pending_.size(); ++i) files[i] = {pending_[i].name, pending_[i].bytes};
    SavesDirectory::Committed committed;
    try {
        SavesDirectory dir(places_.saves, SavesDirectory::Use::saving);
        const std::string stem(stemOf(pending_[0].name));
        committed = dir.commit(stem, std::span(files.data(), pending_.size()));
        // Reached for an uncertain commit too, but not for one that threw. readFilePair doesn't
        // report stems listed here to the host.
        if (std::find(savedStems_.begin(), savedStems_.end(), stem) == savedStems_.end()) savedStems_.push_back(stem);
    } catch (const MachineFailure&) {
        // Whether the lock or the commit failed, the writes are dropped, so the next save starts
        // from an empty list.
        discardWrites();
        throw;
    }
    discardWrites();
    return committed == SavesDirectory::Committed::lasts ? Durability::lasts : Durability::uncertain;
}

void Machine::discardWrites() { pending_.clear(); }

}  // namespace rozed
