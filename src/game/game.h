// SPDX-License-Identifier: MIT
#pragma once
// The game's control flow: every entry (start-up, the main menu, drawPlace,
// the key waits, each command) does its work and returns the entry to run
// next. One dispatcher runs them in turn, so a million keys into a game the
// stack is as deep as at the first. Only routines that really return (the
// press-space prompt, picture drawing, ...) are ordinary calls.
#include <optional>
#include <string>

#include "machine/machine.h"
#include "world/gameState.h"

namespace rozed {

struct Game;
enum class Pic : std::uint8_t;  // a scene picture (world/placeTable.h)

struct Next {
    using Entry = Next (*)(Game&);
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
    // Watches the scenery as it is drawn: when set, called just before each
    // scene picture of a place (its row, then the finishing layer) is put at
    // (x, y). The tests look at what each picture is put over through it.
    void (*beforeScenePicture)(Game& g, Pic picture, int x, int y) = nullptr;
};

// The program's first entry.
Next programStart(Game& g);

// Runs entries from `first` until one returns endProgram. Failures of the
// machine go to the failure trap when it is set, else propagate to the frontend.
void runGame(Game& g, Next first);

// How a run of the game ended, for the program that ran it.
struct PlayEnd {
    bool stopped = false;                // the host stopped it (a key script ran out, the window closed)
    std::optional<std::string> failure;  // the message of a failure nothing in the game caught
    bool ended() const { return !stopped && !failure; }  // the program ended by itself
};

// Runs the game from `first` as runGame does, to whatever ends it: a
// StopRequest from the host or a failure of the machine ends the run here;
// anything else the host throws passes on to the caller.
PlayEnd playToEnd(Game& g, Next first);

}  // namespace rozed
