// SPDX-License-Identifier: MIT
#pragma once
// Game controllers in the window, through SDL's game-controller API: the
// d-pad or the left stick walks (Left and Right), A is Space and B is Enter.
// Start opens the command keys, the shoulder buttons move through them, and
// A presses the one shown; Start again closes them. A direction held
// repeats at a keyboard's rate, and its repeat is offered only when the
// game has read every other key, so repeats never queue up and the hero
// stops when the direction is let go.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/commandKeys.h"
#include "machine/key.h"

namespace rozed {

class SdlGamepads {
public:
    SdlGamepads() = default;
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Starts SDL's controller support and opens the controllers already
    // there; later ones open as they are plugged in. False without it.
    bool start();
    void close();
    // Takes a controller event; what it means to the game goes to `press`.
    // False for an event that is not a controller's.
    bool handle(const SDL_Event& e, const std::function<void(KeyValue)>& press);
    // The held direction's repeat, if it is due at `nowMs` (SDL_GetTicks64).
    std::optional<KeyValue> dueRepeat(std::uint64_t nowMs);
    // Milliseconds from `nowMs` to the next repeat, -1 when nothing is held.
    int msToRepeat(std::uint64_t nowMs) const;
    // A line for the window to show over the picture at `nowMs`: the command
    // chosen while the command keys are open, else for a while after a
    // controller came or went, what happened. Empty when there is none.
    std::string banner(std::uint64_t nowMs) const;
    // Milliseconds from `nowMs` to the end of a passing banner, -1 when none passes.
    int msToBannerEnd(std::uint64_t nowMs) const;

    // The keys Start and the shoulder buttons choose from, in their order:
    // each command key once (Talk is one key in play and in a fight).
    static const std::vector<CommandKey>& commandKeys();

private:
    enum Source { dpadLeft, dpadRight, stickLeft, stickRight, sourceCount };
    void set(Source source, bool on, const std::function<void(KeyValue)>& press);
    void button(int which, const std::function<void(KeyValue)>& press);
    void announce(std::string what);

    std::vector<SDL_GameController*> pads_;
    bool started_ = false;
    bool on_[sourceCount] = {};
    std::optional<Source> held_;  // the direction pressed last and still held
    std::uint64_t nextRepeatMs_ = 0;
    bool choosing_ = false;  // the command keys are open
    std::size_t chosen_ = 0;
    std::string news_;  // a controller came or went
    std::uint64_t newsUntilMs_ = 0;
};

}  // namespace rozed
