// SPDX-License-Identifier: MIT
#pragma once
// What a frontend provides to the machine layer. Deliberately small: every
// pixel, glyph and note is worked out by the layer, so every frontend (window,
// headless driver, page, tests) shows and sounds exactly the same game.
//
// The game never calls its host to wait: it suspends at each wait
// (machine/wait.h) and the host resumes it once the wait is answered. What
// the machine does ask of its host, as it runs, is below; none of it waits.
#include <optional>
#include <string_view>

#include "machine/key.h"
#include "machine/wait.h"

namespace rozed {

class Screen;

class Host {
public:
    virtual ~Host() = default;
    // Seconds since midnight, to seed the random generator.
    virtual double timeOfDay() = 0;
    // A saved game this run did not write has just been read whole: its
    // number's files, for a recorder to name what a replay will need.
    virtual void savedGameRead(std::string_view stem, std::string_view savBytes, std::string_view objBytes) {
        (void)stem, (void)savBytes, (void)objBytes;
    }
    // Why a save or a load just failed, or why a save may not last: one line
    // naming the file and the reason, for the player's log (stderr, the
    // page's log). The game's own words on its screen stay as they are.
    virtual void saveTrouble(std::string_view line) { (void)line; }
};

// A host that answers each wait as it comes, taking as long as the wait
// takes: the window and the headless driver, whose loop (playToEnd in
// game/game.h) resumes the game after each answer. Every answer may instead
// stop the game (the window was closed, a key script ran out).
class BlockingHost : public Host {
public:
    // The next key for a key wait of `kind`: an empty key when none came
    // meanwhile (an idle poll), nothing to stop the game. When no key is
    // pending the host may show the screen and sleep until something happens.
    virtual std::optional<KeyValue> nextKey(const Screen& screen, WaitKind kind) = 0;
    // Sounds `hz` for `seconds`, then silence for `silenceAfter`; returns when
    // both have passed (true), or at once to stop the game (false). hz 0 is a
    // rest. Keys pressed meanwhile stay queued.
    virtual bool sound(const Screen& screen, double hz, double seconds, double silenceAfter) = 0;
    // Lets time pass (the idle pause). The screen is shown meanwhile.
    virtual bool pause(const Screen& screen, double seconds) = 0;
    // A moment of animation (the title's slide, a flight): a window shows the
    // screen now and paces the next frame; a virtual clock lets it pass.
    virtual bool frame(const Screen& screen) {
        (void)screen;
        return true;
    }
    // A save has just replaced files of the saves directory, durably on this
    // machine; a host whose storage lives elsewhere makes the change last
    // there. False when it could not.
    virtual bool savesWritten() { return true; }
};

}  // namespace rozed
