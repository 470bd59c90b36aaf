// SPDX-License-Identifier: MIT
#include "game/game.h"

#include "machine/failure.h"
#include "machine/host.h"

namespace rozed {

// A failure is caught per entry. The throw passes it on when no trap is set or no key was read
// since the last trapped failure; otherwise the trap becomes the next entry and the loop carries
// on.
Task<> runGame(Game& g, Next next) {
    while (next.entry) {
        bool failed = false;
        try {
            next = co_await next.entry(g);
        } catch (const MachineFailure& f) {
            g.failureMessage = f.what();
            g.m.closeTextFile();
            g.m.discardWrites();
            if (!g.failureTrap.entry || g.keysAtLastFailure == g.m.keysRead()) throw;
            failed = true;
        }
        if (failed) {
            g.keysAtLastFailure = g.m.keysRead();
            next = g.failureTrap;
        }
    }
}

GameRun::GameRun(Game& g, Next first) : g_(g), task_(runGame(g, first)) { task_.start(); }

PlayEnd GameRun::end() {
    PlayEnd end;
    try {
        // Asking for the result brings out a failure that ended the task; a MachineFailure becomes
        // text here.
        task_.result();
    } catch (const MachineFailure& failure) {
        end.failure = failure.what();
    }
    return end;
}

std::optional<coro::coroutine_handle<>> answerWait(Machine& m, BlockingHost& host) {
    const Wait& w = m.wait();
    const Screen& screen = m.screen();
    switch (w.kind) {
        case WaitKind::sound:
            if (!host.sound(screen, w.hz, w.seconds, w.silenceAfter)) return std::nullopt;
            return m.answerTime();
        case WaitKind::pause:
            if (!host.pause(screen, w.seconds)) return std::nullopt;
            return m.answerTime();
        case WaitKind::frame:
            if (!host.frame(screen)) return std::nullopt;
            return m.answerTime();
        // A failed save is an answer the game receives, not a stop.
        case WaitKind::keepSaves: return m.answerKept(host.savesWritten());
        case WaitKind::none: return std::nullopt;  // nothing waits: nothing to answer
        default: break;
    }
    // The remaining kinds wait for a key. No value stops the game, while an empty key is still an
    // answer and resumes it.
    const std::optional<KeyValue> key = host.nextKey(screen, w.kind);
    if (!key) return std::nullopt;
    return m.answerKey(*key);
}

PlayEnd playToEnd(Game& g, Next first, BlockingHost& host) {
    GameRun run(g, first);
    // Tested before the host is asked, since the constructor already ran the game to its first
    // wait or its end.
    while (!run.ended()) {
        const std::optional<coro::coroutine_handle<>> next = answerWait(g.m, host);
        if (!next) return run.stop();
        resume::run(*next);
    }
    return run.end();
}

}  // namespace rozed
