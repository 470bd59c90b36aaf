// SPDX-License-Identifier: MIT
#pragma once
// The game's control flow: every entry (start-up, the main menu, drawPlace,
// the key waits, each command) is a coroutine that does its work and
// returns the entry to run next. One dispatcher runs them in turn, so a
// million keys into a game as few frames are in flight as at the first.
// Routines that really return (the press-space prompt, a yes/no question)
// are tasks their callers co_await; those that never wait (picture
// drawing, ...) are ordinary calls. A host holds the whole as a GameRun and
// resumes it at each wait.
#include <optional>
#include <string>

#include "machine/machine.h"
#include "world/gameState.h"

namespace rozed {

class BlockingHost;  // machine/host.h

struct Game;
enum class Pic : std::uint8_t;  // a scene picture (world/placeTable.h)

struct Next {
    using Entry = Task<Next> (*)(Game&);
    Entry entry = nullptr;  // none: the program ends
    constexpr bool operator==(const Next&) const = default;
};

constexpr Next endProgram{};

struct Game {
    explicit Game(Machine& machine) : m(machine) {}
    Machine& m;   // the machine the game runs on
    GameState s;  // all that the game knows
    // Where a failure of the machine goes once the first load has set the
    // trap; until then a failure ends the program.
    Next failureTrap{};
    // Keys read when the trap last caught a failure: a second failure before
    // any new key means the handler cannot recover, and the program ends.
    std::uint64_t keysAtLastFailure = ~std::uint64_t{0};
    // What the failure the trap last caught said, for the player's log.
    std::string failureMessage;
    // Watches the scenery as it is drawn: when set, called just before each
    // scene picture of a place (its row, then the finishing layer) is put at
    // (x, y). The tests look at what each picture is put over through it.
    void (*beforeScenePicture)(Game& g, Pic picture, int x, int y) = nullptr;
};

// The program's first entry.
Task<Next> programStart(Game& g);

// Runs entries from `first` until one returns endProgram. Failures of the
// machine go to the failure trap when it is set, else end the task.
Task<> runGame(Game& g, Next first);

// How a run of the game ended, for the program that ran it.
struct PlayEnd {
    bool stopped = false;                // the host stopped it (a key script ran out, the window closed)
    std::optional<std::string> failure;  // the message of a failure nothing in the game caught
    bool ended() const { return !stopped && !failure; }  // the program ended by itself
};

// One run of the game, which a host resumes: made, it runs to its first
// wait; each answer to a wait runs it to the next. Destroying it stops the
// game wherever it waits.
class GameRun {
public:
    GameRun(Game& g, Next first);
    ~GameRun() { g_.m.dropWait(); }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // What the game waits for; kind none once it has ended.
    const Wait& wait() const { return g_.m.wait(); }
    bool ended() const { return task_.done(); }
    void answerKey(KeyValue key) { resume::run(g_.m.answerKey(key)); }  // empty: none came
    void answerTime() { resume::run(g_.m.answerTime()); }
    void answerKept(bool kept) { resume::run(g_.m.answerKept(kept)); }
    // Once ended: how (by itself, or a failure nothing in the game caught).
    PlayEnd end();
    // A run that has not ended was stopped by its host.
    PlayEnd stop() { return ended() ? end() : PlayEnd{true, {}}; }

private:
    Game& g_;
    Task<> task_;
};

// Runs the game from `first` to whatever ends it, each wait answered by
// `host` in turn: the program's end, a failure of the machine, or the host
// stopping it.
PlayEnd playToEnd(Game& g, Next first, BlockingHost& host);

// Answers the machine's current wait through `host`: the coroutine to
// resume, or nothing when the host stops the game.
std::optional<coro::coroutine_handle<>> answerWait(Machine& m, BlockingHost& host);

// Runs one task of the game (a prompt, a tune) to its end with its waits
// answered by `host`, for tests and tools; false when the host stopped it
// first. Its value is then task.result(). A game suspended on the same
// machine keeps its wait.
template <class T>
bool runTask(Machine& m, BlockingHost& host, Task<T>& task) {
    const Machine::HeldWait held = m.holdWait();
    task.start();
    bool finished = true;
    while (!task.done()) {
        const std::optional<coro::coroutine_handle<>> next = answerWait(m, host);
        if (!next) {
            finished = false;
            break;
        }
        resume::run(*next);
    }
    m.restoreWait(held);
    return finished;
}

}  // namespace rozed
