// SPDX-License-Identifier: MIT
#include "game/mainLoop.h"

#include <array>

#include "game/commandKeys.h"
#include "game/commands.h"
#include "shell/death.h"
#include "shell/shell.h"
#include "world/scene.h"
#include "world/walking.h"

namespace rozed {

namespace {

// The entry of each command the key waits dispatch (game/commandKeys.h).
Next::Entry entryOf(Command command) {
    switch (command) {
        case Command::enterDoor: return enterDoor;
        case Command::climbStairs: return climbStairs;
        case Command::descendStairs: return descendStairs;
        case Command::talk: return talkCommand;
        case Command::search: return searchCommand;
        case Command::inventory: return inventoryCommand;
        case Command::use: return useCommand;
        case Command::load: return loadGame;
        case Command::save: return saveGame;
        default: return nullptr;  // a fight's
    }
}

// The command a key of a key wait is, if any: the walking commands only.
Next::Entry commandOf(KeyValue key) {
    // Needs a key that is not empty, since the first character is read below; keyWait passes empty
    // ones over first. The group test matters because 't' is in the table twice, once for play and
    // once for a fight.
    if (key.isScan()) return nullptr;
    for (const CommandKey& c : commandKeys)
        if (c.group == "command" && isKeyOf(c, key.text()[0])) return entryOf(c.command);
    return nullptr;
}

void showStatusValues(Game& g) {
    Machine& m = g.m;
    // The numbers lie above the text window, on row 19, so the window is opened for them and then
    // set back to rows 21 to 25.
    m.setTextWindow();
    m.moveCursor(19, 28);
    m.printNumber(g.s.health, true);
    m.moveCursor(19, 34);
    m.printNumber(g.s.money, true);
    m.setTextWindow(21, 25);
}

// Each pass takes one key. A command leaves at once, before the work of the phase, the edge tests
// and the step; other keys go through all three in that order. A key that is neither a command nor
// an arrow can therefore still start a fight or cost health, after which the loop waits again.
Task<Next> keyWait(Game& g, int phase) {
    Machine& m = g.m;
    GameState& s = g.s;
    for (;;) {
        if (phase == 1 && s.bossState == spokenState) co_return Next{finalFoeBlow};
        m.putImage(148, 110, s.scratchImage, PutMode::copy);
        // Waiting in this phase moves the cursor down a row per poll, so an
        // idle player's text window empties after a few polls.
        if (phase == 3) m.printText("", true);
        s.key = co_await m.readKey(WaitKind::walking);
        if (s.key.empty()) continue;
        if (const Next::Entry command = commandOf(s.key)) co_return Next{command};
        if (phase == 1) {
            // Health of exactly 0 still plays on, the same limit a monster's blow uses.
            if (s.health < 0) {
                m.printText("You're health fails you.", false);
                co_await pressSpace(g);
                co_return Next{deathSequence};
            }
            showStatusValues(g);
            // Runs before walkDir is set below, so a monster is placed by the direction of an
            // earlier step, not of this key.
            const std::optional<Next> fight = co_await encounterCheck(g);
            if (fight) co_return *fight;
        } else if (phase == 3) {
            if (s.plague == hasPlague) {
                addSaturating(s.health, -1);
                m.printText("You have the plague.", true);
            }
        } else if (phase == 4) {
            if (s.placeKind == finalFoeRoom) co_return Next{finalFoeApproach};
        }
        // The edges are tested where the player stands, before this key moves him. Leaving on the
        // right enters the next place on its left, and the other way round.
        if (s.playerX >= 293) {
            s.location += placeStep;
            s.entrySide = EntrySide::left;
            co_return Next{drawPlace};
        }
        if (s.playerX <= 2) {
            s.location -= placeStep;
            s.entrySide = EntrySide::right;
            co_return Next{drawPlace};
        }
        const unsigned char last = s.key.lastCode();
        if (last == scanCode::right || last == scanCode::left) {
            const int direction = last == scanCode::right ? 1 : -1;
            if (phase == 1) s.walkDir = direction > 0 ? walkedRight : walkedLeft;
            co_return co_await walkStep(g, direction, phase);
        }
    }
}

}  // namespace

// An entry takes only the game, so each phase needs a function of its own to carry its number.
Task<Next> keyWait1(Game& g) { co_return co_await keyWait(g, 1); }
Task<Next> keyWait2(Game& g) { co_return co_await keyWait(g, 2); }
Task<Next> keyWait3(Game& g) { co_return co_await keyWait(g, 3); }
Task<Next> keyWait4(Game& g) { co_return co_await keyWait(g, 4); }

// Phases count from 1 and must lie in 1 to 4: phase 3 picks index 2.
Next keyWaitOfPhase(int phase) {
    static constexpr std::array<Next::Entry, 4> waits = {keyWait1, keyWait2, keyWait3, keyWait4};
    return {waits[static_cast<std::size_t>(phase - 1)]};
}

Task<Next> statusPanel(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    m.setTextWindow();
    m.moveCursor(13, 17);
    m.printField8(s.playerName);
    m.setTextWindow(21, 25);
    drawFinishingLayer(g);
    int frame = 1;
    int phase = 1;
    switch (s.entrySide) {
        case EntrySide::left:
            // 5 and 290 lie just inside the edge limits of 2 and 293, so arriving does not at once
            // count as leaving again.
            s.playerX = 5;
            phase = 2;
            break;
        case EntrySide::right:
            s.playerX = 290;
            frame = 4;
            phase = 2;
            break;
        // Keeps playerX as it was and starts in phase 1, with the first frame. A fight that is won
        // or fled sets this side, so the player stays where he met the monster.
        case EntrySide::mid: break;
    }
    s.playerY = 51;
    // The background must be captured before the player is drawn over it, or the scratch image
    // would hold him too.
    m.captureRect(s.playerX, s.playerY - 10, s.playerX + 25, s.playerY + 31, s.scratchImage);
    // Frames count from 1, so frame 4, for a player coming in from the right, is index 3.
    m.putImage(s.playerX, s.playerY, s.playerFrames[static_cast<std::size_t>(frame - 1)], PutMode::orMode);
    co_return keyWaitOfPhase(phase);
}

}  // namespace rozed
