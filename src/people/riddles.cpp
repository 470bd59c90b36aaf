// SPDX-License-Identifier: MIT
// The five priests and their questions; the right answer wins a rune.
#include <array>
#include <string_view>

#include "game/mainLoop.h"
#include "people/people.h"
#include "world/gameState.h"

namespace rozed {

namespace {

// Asks the question of the priest the player is facing and pays a right answer with a rune. riddle
// picks the row by priestNumber, reads one line and compares it with the three accepted spellings;
// a match fills the row's rune slot and a miss prints a refusal. Both ways return to mainLoop, and
// a wrong answer changes nothing in the game state.
struct Riddle {
    std::string_view question;
    std::array<std::string_view, 3> answers;  // only these exact forms count
    bool emptyLineFirst;
    std::string_view reply;
    // Counts from 1 and equals the priest's number in these five rows.
    std::size_t runeSlot;
};
// clang-format off
constexpr std::array<Riddle, 5> riddles = {{
    {"Who is the god of the seas>", {"Salmaria", "salmaria", "SALMARIA"}, true, "You recieve the Rune of Oblivion.", 1},
    {"Who leads the damned to the light>", {"Lozor", "lozor", "LOZOR"}, true, "The priest gives you the Rune of Winter.", 2},
    {"What is the seventh planet from Eltorm  >", {"Elam Dirge", "elam dirge", "ELAM DIRGE"}, false,
     "You are granted the Rune of 9 Hells.", 3},
    {"What are the sacred words of Elgram     >", {"Yelt Bram Tobor", "YELT BRAM TOBOR", "yelt bram tobor"}, false,
     "You acheive the Rune of Pain.", 4},
    {"Sima Taal roa Musi-Aro Gr'll>", {"Klleyn", "KLLEYN", "klleyn"}, false, "Iouu Fjom Torge  Rune of the Abyss.", 5},
}};
// clang-format on

}  // namespace

Task<Next> riddle(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    // priestNumber must be 1 to 5, as it is not checked here; priest 3 reads riddles[2].
    const Riddle& r = riddles[static_cast<std::size_t>(s.priestNumber - 1)];
    m.printText("The Priest asks:", true);
    m.printText("", true);
    const std::string answer = co_await m.inputLine(r.question);
    // Only the first priest lets an empty answer pass in silence. With the others it matches no
    // spelling and gets the refusal.
    if (s.priestNumber == 1 && answer.empty()) co_return mainLoop;
    for (std::string_view accepted : r.answers) {
        // The comparison is exact: "Lozor" and "LOZOR" win, "LoZor" does not.
        if (answer != accepted) continue;
        if (r.emptyLineFirst) m.printText("", true);
        m.printText(r.reply, true);
        s.objectSlots[r.runeSlot] = objectTexts[r.runeSlot - 1];
        co_return mainLoop;
    }
    if (s.priestNumber == 5) {
        // The fifth priest speaks in a strange tongue, refusals too.
        m.printText("YHTas Sid Myoon Eron--spe.", true);
        m.printText("", true);
    } else {
        m.printText("", true);
        m.printText("That is the wrong response.", true);
        m.printText("", true);
    }
    co_return mainLoop;
}

}  // namespace rozed
