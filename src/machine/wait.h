// SPDX-License-Identifier: MIT
#pragma once
// What the game waits for when it suspends: the kind of each wait, and for a
// timed one how long. A key wait's kind also tells a host what answers it
// takes (the walking keys, Space alone, yes or no, a menu's choices, a line
// of text or a number), a hint for keys on a screen and for a gamepad's
// chooser that changes nothing of what the game does with the key it reads.
#include <cstdint>
#include <string_view>

namespace rozed {

enum class WaitKind : std::uint8_t {
    none,  // not waiting: running, or ended
    // Key waits: the host answers with a key, or with none (an idle poll).
    walking,      // the main loop: the arrows and the command keys (the fight keys in a fight)
    key,          // any key, read for its own sake
    space,        // the press-space prompt: Space alone
    silentSpace,  // Space alone, with nothing printed to say so
    yesNo,        // y or n
    menu,         // one of a menu's digits or letters
    line,         // a line of text, ended by Enter
    number,       // a line that is a number, ended by Enter
    // Timed waits: the host answers once the time has passed.
    sound,  // a tone or a rest of a tune: hz (0 for a rest), seconds, then silenceAfter
    pause,  // the idle pause: seconds
    frame,  // a moment of animation: the screen shown, the next frame paced
    // The saves just written are to be made to last where the host keeps them.
    keepSaves,
};

constexpr bool isKeyWait(WaitKind kind) { return kind >= WaitKind::walking && kind <= WaitKind::number; }

struct Wait {
    constexpr Wait(WaitKind k = WaitKind::none, double h = 0, double s = 0, double after = 0,
                   std::string_view w = {})
        : kind(k), hz(h), seconds(s), silenceAfter(after), words(w) {}
    WaitKind kind;
    double hz, seconds, silenceAfter;  // a sound's; a pause's seconds
    std::string_view words;            // a line's prompt, as the screen shows it
};

}  // namespace rozed
