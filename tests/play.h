// SPDX-License-Identifier: MIT
#pragma once
// Helpers for tests that play one key at a time: a game standing at a place
// with a state of the test's choosing, and key scripts pressed into it.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "keyScript.h"
#include "session.h"
#include "shell/shell.h"
#include "world/scene.h"

namespace rozed {

inline std::function<void(Game&)>& pendingSetup() {
    static std::function<void(Game&)> setup;
    return setup;
}
inline void runPendingSetup(Game& g) { pendingSetup()(g); }

// In play at `where`, standing at x (arrived mid-screen), after `adjust` has
// changed the state and before the place is drawn.
// `then` is where the game starts, once set up: the place's drawing unless told otherwise.
inline std::unique_ptr<Session> standAt(double where, int x, std::function<void(GameState&)> adjust = {},
                                        std::uint64_t seed = 1, Next then = {drawPlace},
                                        std::function<void(Game&)> more = {}) {
    pendingSetup() = [=](Game& g) {
        g.m.setGraphicsMode();
        g.m.setPalette(0, 1);
        g.m.openTextFile("data1", false);
        for (std::string& line : g.s.talkLines) line = g.m.readText();
        g.m.closeTextFile();
        loadPlayPictures(g);
        g.s.playerName = "Tester";
        g.s.location = place(where);
        g.s.entrySide = EntrySide::mid;
        g.s.playerX = x;
        if (adjust) adjust(g.s);
        if (more) more(g);
    };
    return std::make_unique<Session>(ROZED_DATA_DIR, seed, then, &runPendingSetup);
}

inline void keys(Session& s, const std::string& script) {
    const KeyScript parsed = parseKeyScript(script);
    if (!parsed.error.empty()) throw std::runtime_error(parsed.error);
    for (const KeyValue& k : parsed.keys) s.press(k);
}

inline bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What was printed since `from` (a position in the transcript).
inline std::string since(const Session& s, std::size_t from) { return s.transcript().substr(from); }

}  // namespace rozed
