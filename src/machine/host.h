// SPDX-License-Identifier: MIT
#pragma once
// What a frontend provides to the machine layer. Deliberately small: every
// pixel, glyph and note is worked out by the layer, so every frontend (window,
// headless driver, tests) shows and sounds exactly the same game.
#include <optional>
#include <string_view>

#include "machine/key.h"

namespace rozed {

class Screen;

// Thrown by a host to stop the game from inside a wait: the window was closed,
// or a key script ran out. The dispatcher lets it pass; the frontend decides.
struct StopRequest {};

class Host {
public:
    virtual ~Host() = default;
    // Hand over the next pending key, if any. When there is none the host may
    // show the screen and sleep until something happens; it returns nothing then.
    virtual std::optional<KeyValue> nextKey(const Screen& screen) = 0;
    // Sound `hz` for `seconds`, then silence for `silenceAfter`; returns when
    // both have passed. hz 0 is a rest. Keys pressed meanwhile stay queued.
    virtual void sound(const Screen& screen, double hz, double seconds, double silenceAfter) = 0;
    // Let time pass (the idle pause). The screen is shown meanwhile.
    virtual void pause(const Screen& screen, double seconds) = 0;
    // A moment of animation (the title's slide, a flight): a window shows the
    // screen now and paces the next frame; a virtual clock lets it pass.
    virtual void frame(const Screen& screen) { (void)screen; }
    // Seconds since midnight, to seed the random generator.
    virtual double timeOfDay() = 0;
    // A save has just replaced files of the saves directory, durably on this
    // machine. A host whose storage lives elsewhere (a browser's) makes the
    // change last there before it returns; false when it could not.
    virtual bool savesWritten() { return true; }
    // A saved game this run did not write has just been read whole: its
    // number's files, for a recorder to name what a replay will need.
    virtual void savedGameRead(std::string_view stem, std::string_view savBytes, std::string_view objBytes) {
        (void)stem, (void)savBytes, (void)objBytes;
    }
};

}  // namespace rozed
