// SPDX-License-Identifier: MIT
#pragma once
// Scenario tests drive the real game through the headless host: keys in,
// then the screen, the transcript, the state and the sound log out.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/game.h"
#include "headlessHost.h"
#include "keyScript.h"

namespace rozed {

// A scratch copy of the data directory, for tests that write or break files.
class DataCopy {
public:
    // A fresh name each time (mkdtemp): a copy a killed test left behind
    // under a name a later one would take can never be in its way.
    // Only the game's own files: tests that play in the data directory save
    // there too, and a save's files come and go while other tests copy it.
    DataCopy() : dir_(freshDirectory()) {
        namespace fs = std::filesystem;
        for (const fs::directory_entry& entry : fs::directory_iterator(ROZED_DATA_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("game") || name.starts_with("saves.lock")) continue;
            std::error_code ec;
            fs::copy(entry.path(), dir_ / name, fs::copy_options::recursive, ec);
            if (ec && ec != std::errc::no_such_file_or_directory) throw fs::filesystem_error("cannot copy", ec);
        }
    }
    ~DataCopy() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& path() const { return dir_; }

private:
    static std::filesystem::path freshDirectory() {
        std::string name = (std::filesystem::temp_directory_path() / "rozed-data-XXXXXX").string();
        if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a scratch copy of the data");
        return name;
    }
    std::filesystem::path dir_;
};

// Runs one routine of the game to its end, its waits answered by `host`.
template <class T>
T finish(Machine& m, BlockingHost& host, Task<T> task) {
    if (!runTask(m, host, task)) throw std::runtime_error("the routine waited for a key it was not given");
    return task.result();
}

struct Scenario {
    HeadlessHost host;
    Machine m{host};
    std::unique_ptr<Game> game = std::make_unique<Game>(m);
    std::string transcript;
    std::string failure;  // the message of a failure that ended the run
    bool ended = false;   // the program ended by itself

    explicit Scenario(std::uint64_t seed = 1) {
        m.fixRandomSeed(seed);
        m.setTranscript(&transcript);
    }
    GameState& s() { return game->s; }

    // Plays the key script from `first` until the keys run out or the program ends.
    Scenario& play(const std::string& script, Next first = {programStart},
                   const std::filesystem::path& dir = ROZED_DATA_DIR) {
        const KeyScript keys = parseKeyScript(script);
        if (!keys.error.empty()) throw std::runtime_error(keys.error);
        host.addKeys(keys.keys);
        m.setFilePlaces({dir, dir});
        const PlayEnd end = playToEnd(*game, first, host);
        ended = end.ended();
        if (end.failure) failure = *end.failure;
        return *this;
    }
    std::string row(int r) const {
        std::string line;
        for (int c = 1; c <= m.screen().columns(); ++c) line += m.screen().charAt(r, c);
        return line.substr(0, line.find_last_not_of(' ') + 1);
    }
    bool screenShows(const std::string& text) const {
        for (int r = 1; r <= 25; ++r)
            if (row(r).find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace rozed
