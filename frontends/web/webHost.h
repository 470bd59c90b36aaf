// SPDX-License-Identifier: MIT
#pragma once
// The browser host: the page's canvas shows the screen, its keydown events
// become the game's key values, WebAudio sounds the speaker and IndexedDB
// keeps the saved games. Every wait suspends the game (ASYNCIFY) until a
// Promise of the page resolves, so a player who walks away costs nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine/host.h"
#include "machine/screen.h"

namespace rozed {

class WebHost : public Host {
public:
    std::optional<KeyValue> nextKey(const Screen& screen) override;
    void sound(const Screen& screen, double hz, double seconds, double silenceAfter) override;
    void pause(const Screen& screen, double seconds) override;
    void frame(const Screen& screen) override;
    double timeOfDay() override;
    bool savesWritten() override;

    // Mounts the browser's storage at `savesDir` and reads what it holds;
    // false when this browser keeps nothing (saves then fail, and say so).
    bool openSaves(const std::string& savesDir);
    // Where the machine writes everything it prints; the page's log reads it.
    std::string& transcript() { return transcript_; }
    // While held, a save's keeping waits for the next one that is not: an
    // import's pairs are kept by one sync, all of them or none.
    void holdKeeping(bool held) { keepingHeld_ = held; }
    // Run at the next wait when the page has a file of saved games to import.
    void onImport(std::function<void()> importer) { importer_ = std::move(importer); }
    // Tells the page the game is over, and why if it failed.
    void ended(const std::string& failure);

private:
    void show(const Screen& screen);    // hands the page the screen, if it changed
    void afterWait();                   // the page's log and any import asked for
    std::optional<KeyValue> takeKey();  // the next key the page has, if any
    void noteTaken(const KeyValue& key);
    std::string withoutPanelLines(std::string text, bool startsLine);

    const Screen* screen_ = nullptr;  // the machine's, from the first wait on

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
    std::function<void()> importer_;
    bool keepingHeld_ = false;
};

}  // namespace rozed
