// SPDX-License-Identifier: MIT
#pragma once
// A game played one key at a time by a program (the tests, the
// autoplayer): the game runs to a key wait and suspends there; the player
// program reads the screen and the state, presses the next key, and the
// game runs on to its next key wait. Tones, pauses and frames pass on the
// virtual clock meanwhile. All on the caller's thread.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/game.h"
#include "headlessHost.h"

namespace rozed {

class Session {
public:
    // Starts the game at `first` with its files in `dir` (its data, and its
    // saved games), and returns when it first waits for a key or ends.
    // `prepare` runs first, on the fresh game (it may load pictures, as the game does).
    Session(const std::filesystem::path& dir, std::uint64_t seed, Next first = {programStart},
            void (*prepare)(Game&) = nullptr);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Hands the game one key (an empty one: a poll that finds none) and
    // returns when it waits for the next or ends.
    void press(KeyValue key);
    void type(std::string_view text);  // one key per character
    bool ended() const { return ended_; }
    const std::string& failure() const { return failure_; }
    // The key wait the game stands at (kind none once it has ended).
    const Wait& wait() const { return machine_.wait(); }

    // Runs one routine of the game on its own (the game's wait set aside),
    // its waits on the virtual clock; throws if it waits for a key.
    template <class T>
    T finish(Task<T> task) {
        if (!runTask(machine_, host_, task)) throw std::runtime_error("the routine waited for a key");
        return task.result();
    }

    Game& game() { return *game_; }
    GameState& s() { return game_->s; }
    Machine& machine() { return machine_; }
    HeadlessHost& host() { return host_; }
    const std::string& transcript() const { return transcript_; }
    std::string row(int r) const;
    bool screenShows(std::string_view text) const;

private:
    void runToKeyWait();

    std::filesystem::path dir_;
    HeadlessHost host_;
    Machine machine_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<GameRun> run_;
    std::string transcript_;
    std::string failure_;
    bool ended_ = false;
};

}  // namespace rozed
