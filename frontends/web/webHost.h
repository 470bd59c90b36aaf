// SPDX-License-Identifier: MIT
#pragma once
// The browser host: the page's canvas shows the screen, its keydown events
// become the game's key values, WebAudio sounds the speaker and IndexedDB
// keeps the saved games. The game runs in steps: each answers the wait the
// page has just awaited and runs the game on to the next wait that takes
// time (page/host.js awaits it: a key, a tone, a pause, a frame, a sync of
// the saves), so nothing runs while the game waits and a player who walks
// away costs nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"
#include "machine/host.h"
#include "machine/screen.h"

namespace rozed {

// What the page awaits before the next step. page/host.js reads it from the
// wasm memory, so its layout is fixed (checked in webHost.cpp).
struct PageWait {
    enum Kind : std::int32_t {
        running,    // not yet waiting
        key,        // waitForKey(milliseconds): a key, or the poll's time
        sound,      // sound(hz, seconds, silenceAfter)
        sleep,      // sleep(seconds): a pause, or a frame of animation
        keepSaves,  // syncSaves(): the next step is told whether it kept them
        ended,      // the game is over: no step follows
    };
    std::int32_t kind = running;
    std::int32_t milliseconds = 0;  // a key wait's longest, or -1: until a key comes
    double hz = 0, seconds = 0, silenceAfter = 0;
};

class WebHost : public Host {
public:
    double timeOfDay() override;

    // Where the machine writes everything it prints; the page's log reads it.
    std::string& transcript() { return transcript_; }
    // Takes the game made on `machine` (at its first wait) and runs it to
    // the first wait the page must await.
    const PageWait& begin(Machine& machine, GameRun& run);
    // The page has awaited what the last PageWait said (`kept`: whether the
    // saves were kept, for keepSaves): answers the game's wait and runs the
    // game on to the next one the page must await.
    const PageWait& step(bool kept);

private:
    const PageWait& runOn();
    void show(const Screen& screen);    // hands the page the screen, if it changed
    void afterWait();                   // the page's log
    std::optional<KeyValue> takeKey();  // the next key the page has, if any
    void noteTaken(const KeyValue& key);
    std::string withoutPanelLines(std::string text, bool startsLine);

    Machine* machine_ = nullptr;
    GameRun* run_ = nullptr;
    PageWait wait_;

    std::vector<Rgb> rgb_;
    std::vector<std::uint8_t> rgba_, shown_;
    int unchangedPolls_ = 0;
    std::string transcript_;
    std::size_t logged_ = 0;  // of the transcript, what the page's log has
    // What the player typed since the log last grew, as a line input keeps
    // it: so a prompt left open is joined by its answer and by nothing else.
    std::string typed_;
    bool typedEnded_ = false;
    bool lineOpen_ = false;
};

}  // namespace rozed
