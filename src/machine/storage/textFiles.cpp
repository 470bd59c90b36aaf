// SPDX-License-Identifier: MIT
// The machine's sequential text files. Files the game reads come whole into
// memory when opened; files it writes are held in memory until committed,
// then replace the old ones through the saves directory's commit.
#include <algorithm>
#include <string>

#include "machine/failure.h"
#include "machine/machine.h"

namespace rozed {

namespace fs = std::filesystem;

namespace {

std::string_view readFault(SavesDirectory::Read read) {
    switch (read) {
        case SavesDirectory::Read::ok:
            return {};
        case SavesDirectory::Read::missing:
            return "cannot be opened";
        case SavesDirectory::Read::notAFile:
            return "is not a plain file";
        case SavesDirectory::Read::tooLarge:
            return "too large to be one of the game's text files";
        case SavesDirectory::Read::failed:
            break;
    }
    return "cannot be read";
}

// The ".obj" file read together with a ".sav" file, or nothing.
std::string partnerOf(std::string_view name) {
    if (!name.ends_with(".sav")) return {};
    return std::string(stemOf(name)) + ".obj";
}

}  // namespace

bool Machine::isSavedGameFile(std::string_view name) { return name.ends_with(".sav") || name.ends_with(".obj"); }

fs::path Machine::pathOf(std::string_view name, bool forWriting) const {
    const fs::path& dir = (forWriting || isSavedGameFile(name)) ? places_.saves : places_.data;
    return dir.empty() ? fs::path(name) : dir / name;
}

bool Machine::isUnsafeFileName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name == "." || name == "..") return true;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) return true;
    return false;
}

void Machine::readSavedFile(const std::string& name) {
    std::optional<HeldRead> held = std::move(held_);
    held_.reset();
    SavesDirectory::Read result;
    if (held && held->name == name) {
        result = held->result;
        file_.contents = std::move(held->bytes);
    } else {
        SavesDirectory dir(places_.saves);
        // A save cut short is finished, or undone, before anything is read.
        if (dir.settle(stemOf(name)) == SavesDirectory::Settled::broken)
            fail(name, "was left half-saved and its files do not belong together");
        result = dir.read(name, maxTextFileBytes, file_.contents);
        if (const std::string partner = partnerOf(name); !partner.empty()) {
            held_.emplace(HeldRead{partner, {}, {}});
            held_->result = dir.read(partner, maxTextFileBytes, held_->bytes);
            const std::string stem(stemOf(name));
            if (result == SavesDirectory::Read::ok && held_->result == SavesDirectory::Read::ok &&
                std::find(savedStems_.begin(), savedStems_.end(), stem) == savedStems_.end())
                host_.savedGameRead(stem, file_.contents, held_->bytes);
        }
    }
    if (const std::string_view fault = readFault(result); !fault.empty()) fail(name, fault);
}

void Machine::openTextFile(std::string_view name, bool forWriting) {
    closeTextFile();
    if (isUnsafeFileName(name)) fail(name, "not a file name of the current directory");
    file_.name = std::string(name);
    file_.forWriting = forWriting;
    file_.contents.clear();
    if (!forWriting) {
        if (isSavedGameFile(name)) {
            readSavedFile(file_.name);
        } else {
            held_.reset();
            const SavesDirectory::Read read = readPlainFile(pathOf(name), maxTextFileBytes, file_.contents);
            if (const std::string_view fault = readFault(read); !fault.empty()) fail(name, fault);
        }
        if (const std::string_view fault = checkTextBytes(file_.contents); !fault.empty()) fail(name, fault);
        file_.reader.emplace(file_.contents);
    }
    file_.open = true;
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
    file_.open = false;
    file_.reader.reset();
    if (!file_.forWriting) return;
    // Held until committed; a file written twice keeps its last contents.
    for (std::size_t i = 0; i < pendingCount_; ++i)
        if (pending_[i].name == file_.name) {
            pending_[i].bytes = std::move(file_.contents);
            return;
        }
    if (pendingCount_ == pending_.size() || (pendingCount_ > 0 && stemOf(pending_[0].name) != stemOf(file_.name))) {
        const std::string name = file_.name;
        discardWrites();
        fail(name, "cannot be written with the files written before it");
    }
    pending_[pendingCount_++] = {file_.name, std::move(file_.contents)};
}

void Machine::commitWrites() {
    if (pendingCount_ > 0) {
        std::array<SavesDirectory::NewFile, maxCommitFiles> files{};
        for (std::size_t i = 0; i < pendingCount_; ++i) files[i] = {pending_[i].name, pending_[i].bytes};
        try {
            SavesDirectory dir(places_.saves);
            const std::string stem(stemOf(pending_[0].name));
            dir.commit(stem, std::span(files.data(), pendingCount_));
            if (std::find(savedStems_.begin(), savedStems_.end(), stem) == savedStems_.end())
                savedStems_.push_back(stem);
        } catch (const MachineFailure&) {
            discardWrites();
            throw;
        }
        discardWrites();
    }
    if (!host_.savesWritten()) fail("", "the saves could not be kept");
}

void Machine::discardWrites() {
    for (std::size_t i = 0; i < pendingCount_; ++i) pending_[i] = {};
    pendingCount_ = 0;
}

}  // namespace rozed
