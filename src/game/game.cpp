// SPDX-License-Identifier: MIT
#include "game/game.h"

#include "machine/failure.h"

namespace rozed {

void runGame(Game& g, Next next) {
    while (next.entry) {
        try {
            next = next.entry(g);
        } catch (const MachineFailure&) {
            g.m.closeTextFile();
            g.m.discardWrites();
            if (!g.failureTrap.entry || g.keysAtLastFailure == g.m.keysRead()) throw;
            g.keysAtLastFailure = g.m.keysRead();
            next = g.failureTrap;
        }
    }
}

PlayEnd playToEnd(Game& g, Next first) {
    PlayEnd end;
    try {
        runGame(g, first);
    } catch (const StopRequest&) {
        end.stopped = true;
    } catch (const MachineFailure& failure) {
        end.failure = failure.what();
    }
    return end;
}

}  // namespace rozed
