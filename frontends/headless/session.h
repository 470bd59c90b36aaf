// SPDX-License-Identifier: MIT
#pragma once
// A game played one key at a time by a program, in one of two ways:
// - pressed from outside: the game runs on a thread of its own and waits at
//   every key read until the player program presses the next key; between
//   keys the player may read the screen and the state, which the game does
//   not touch while it waits (for tests);
// - chosen inside: the game runs on the caller's thread and asks a chooser
//   for each key from within its own key read, with no hand-over between
//   threads (for the autoplayer).
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "game/game.h"
#include "headlessHost.h"

namespace rozed {

class Session {
public:
    // Starts the game at `first` with its files in `dir` (its data, and its
    // saved games), and returns when it first reads a key or ends.
    Session(const std::filesystem::path& dir, std::uint64_t seed, Next first = {programStart},
            void (*prepare)(Game&) = nullptr);
    // The game asks `choose` for every key it reads; nothing from it stops
    // the game. Nothing runs until play().
    using Chooser = std::function<std::optional<KeyValue>()>;
    Session(const std::filesystem::path& dir, std::uint64_t seed, Chooser choose);
    // Plays from `first` on this thread until the chooser stops the game or it ends.
    void play(Next first = {programStart});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Hands the game one key and returns when it asks for the next or ends.
    void press(KeyValue key);
    void type(std::string_view text);  // one key per character
    bool ended() const { return ended_; }
    const std::string& failure() const { return failure_; }

    Game& game() { return *game_; }
    GameState& s() { return game_->s; }
    Machine& machine() { return machine_; }
    HeadlessHost& host() { return host_; }
    const std::string& transcript() const { return transcript_; }
    std::string row(int r) const;
    bool screenShows(std::string_view text) const;

private:
    void run(Next first, void (*prepare)(Game&));
    void waitForGame(std::unique_lock<std::mutex>& lock);

    std::filesystem::path dir_;
    std::unique_ptr<class SessionHost> hostImpl_;
    HeadlessHost& host_;
    Machine machine_;
    std::unique_ptr<Game> game_;
    std::string transcript_;
    std::string failure_;
    bool ended_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool gameWaiting_ = false;  // the game is blocked in a key read
    bool keyReady_ = false;
    bool stopping_ = false;
    KeyValue next_;
    std::thread thread_;
    Chooser choose_;
    friend class SessionHost;
};

}  // namespace rozed
