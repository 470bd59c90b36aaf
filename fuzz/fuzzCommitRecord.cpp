// SPDX-License-Identifier: MIT
// Commit records of any bytes. The reader takes only a record exactly as the
// writer makes it; and a load of the pair beside any record either refuses
// it, or finds the old pair or the new one whole, never a mix of the two.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "../tests/scratchDirectory.h"
#include "machine/failure.h"
#include "machine/storage/commitRecord.h"
#include "machine/storage/savesDirectory.h"

namespace {

namespace fs = std::filesystem;
constexpr std::string_view oldSav = "old sav\r\n", oldObj = "old obj\r\n";
constexpr std::string_view newSav = "new sav\r\n", newObj = "new obj\r\n";

void put(const fs::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string get(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto record = rozed::readCommitRecord(bytes);
    if (record) {
        if (rozed::writeCommitRecord(*record) != bytes) std::abort();
        if (record->files.empty() || record->files.size() > rozed::maxCommitFiles) std::abort();
        for (const auto& f : record->files)
            if (rozed::stemOf(f.name) != record->stem) std::abort();
    }
    // The record beside an old pair and a save's new files (its token 1).
    static const fs::path& dir = rozed::fuzzScratch("rozed-fuzz-commit");
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    put(dir / "game1.sav", oldSav);
    put(dir / "game1.obj", oldObj);
    put(dir / "game1.sav.1.tmp", newSav);
    put(dir / "game1.obj.1.tmp", newObj);
    put(dir / "game1.commit", bytes);
    try {
        rozed::SavesDirectory saves(dir, rozed::SavesDirectory::Use::saving);
        if (saves.settle("game1") == rozed::SavesDirectory::Settled::broken) return 0;
    } catch (const rozed::MachineFailure&) {
        return 0;
    }
    // Undone: the old pair stands. Finished: every file the record names is
    // the one it names, and the others are as they were.
    const bool undone = get(dir / "game1.sav") == oldSav && get(dir / "game1.obj") == oldObj;
    bool finished = record && record->stem == "game1";
    if (finished)
        for (const auto& f : record->files) finished = finished && rozed::checkOf(get(dir / f.name)) == f.check;
    if (!undone && !finished) std::abort();
    if (fs::exists(dir / "game1.commit")) std::abort();
    return 0;
}
