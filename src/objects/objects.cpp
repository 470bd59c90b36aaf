// SPDX-License-Identifier: MIT
// Searching for the hidden things, the inventory, and using objects.
#include "objects/objects.h"

#include <array>
#include <string>
#include <string_view>

#include "game/commands.h"
#include "game/mainLoop.h"
#include "shell/shell.h"
#include "world/gameState.h"
#include "world/scene.h"

namespace rozed {

namespace {

// Fills the player's slots by searching, lists them, and turns the use of one into its effect.
// searchCommand compares location and playerX with a fixed table and writes the find into the game
// state; inventoryCommand and useCommand both show the slots through objectList. useCommand then
// reads a slot number and either prints a line and goes back to mainLoop, or passes control to the
// ritual, the climb, the flight, the final blow or a new place. Slots count from 1, while the text
// tables they are filled from count from 0.
struct HidingPlace {
    std::int16_t location;
    std::int16_t low, high;  // playerX strictly between
    std::string_view message;
    // Chooses the list that slot counts in. For armour there is a single thing worn, so slot is
    // not read and its row holds 0.
    enum class Kind : std::uint8_t { object, weapon, armour } kind;
    std::size_t slot;
};
// Both bounds are shut out: with 200 and 218 the dagger is found from playerX 201 to 217. The
// first row that fits ends the search, so a row added for a place already listed must not overlap
// the earlier one.
constexpr std::array<HidingPlace, 9> hidingPlaces = {{
    {place(1.7), 155, 179, "You find a strange compass", HidingPlace::Kind::object, 6},
    {place(9.5), 200, 218, "You get your dagger", HidingPlace::Kind::weapon, 2},
    {place(18.6), 82, 120, "You find an odd box", HidingPlace::Kind::object, 8},
    {place(20.7), 92, 110, "You find a key", HidingPlace::Kind::object, 10},
    {place(27.5), 143, 161, "You get a dead man's shroud", HidingPlace::Kind::object, 11},
    {place(30.6), 78, 100, "You find leather armour.", HidingPlace::Kind::armour, 0},
    {place(31.6), 51, 86, "You find an evil book", HidingPlace::Kind::object, 7},
    {place(41.6), 86, 107, "You find a glowing orb", HidingPlace::Kind::object, 14},
    {place(8.6), 92, 120, "You find a hook.", HidingPlace::Kind::weapon, 3},
}};

// Slots two to a line with one blank between: slot k and k + 1.
void printSlotPair(Game& g, std::size_t k, bool endLine) {
    g.m.printText(g.s.objectSlots[k] + " " + g.s.objectSlots[k + 1], endLine);
}

// Shows slots 1 to 6, waits, then shows 7 to 14. endLastLine is false when the caller waits for a
// key straight after the list, and true when a prompt has to start on a fresh line.
Task<> objectList(Game& g, bool endLastLine) {
    Machine& m = g.m;
    m.clearTextWindow();
    m.printText("OBJECTS", true);
    m.printText("-------", true);
    printSlotPair(g, 1, true);
    printSlotPair(g, 3, true);
    printSlotPair(g, 5, false);
    co_await waitForSpace(g);
    printSlotPair(g, 7, true);
    printSlotPair(g, 9, true);
    printSlotPair(g, 11, true);
    printSlotPair(g, 13, endLastLine);
}

void noObject(Machine& m) {
    m.printText("", true);
    m.printText("No object selected.", true);
    m.printText("", true);
}

void twoLines(Machine& m, std::string_view a, std::string_view b) {
    m.printText(a, true);
    m.printText(b, true);
}

}  // namespace

// A find is not marked as taken, so searching the same spot again writes the same text into the
// same slot.
Task<Next> searchCommand(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    m.clearTextWindow();
    m.printText("Searching...", true);
    co_await m.idlePause(7000);
    for (const HidingPlace& h : hidingPlaces) {
        if (h.location != s.location || !(h.low < s.playerX && s.playerX < h.high)) continue;
        m.printText(h.message, true);
        switch (h.kind) {
            // The compass, slot 6, takes objectTexts[5].
            case HidingPlace::Kind::object: s.objectSlots[h.slot] = objectTexts[h.slot - 1]; break;
            case HidingPlace::Kind::weapon: s.weaponSlots[h.slot] = weaponTexts[h.slot - 1]; break;
            // Replaces whatever armour was worn before.
            case HidingPlace::Kind::armour: s.armour = armourLeather; break;
        }
        co_return mainLoop;
    }
    m.printText("", true);
    m.printText("You find nothing.", true);
    co_return mainLoop;
}

Task<Next> inventoryCommand(Game& g) {
    co_await objectList(g, false);
    co_await waitForSpace(g);
    g.m.printText("You are wearing " + g.s.armour, true);
    co_return mainLoop;
}

// Also reached from finalFoeApproach, where an empty answer or an object without effect returns to
// mainLoop instead of bringing the blow at once.
Task<Next> useCommand(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    co_await objectList(g, true);
    // Offers just the slots that hold something, but the answer is still checked below.
    std::vector<Choice> held;
    for (std::size_t k = 1; k <= 14; ++k)
        if (s.hasObject(k)) addChoices(s.objectSlots[k], held);
    const std::string choice = co_await m.inputLine("Object to use>", WaitKind::number, held);
    if (choice.empty()) co_return mainLoop;
    std::size_t slot = 0;
    // The answer must be the plain number: "7" picks slot 7, while "07" or a word matches nothing
    // and leaves slot at 0.
    for (std::size_t k = 1; k <= 14; ++k)
        if (choice == std::to_string(k)) slot = k;
    // Slot 0 is tested first, so hasObject is asked about slots 1 to 14 alone.
    if (slot == 0 || !s.hasObject(slot)) {
        noObject(m);
        co_return mainLoop;
    }
    // The book, the box and the staff act only after climbMountain has set this flag; otherwise
    // they print a harmless line.
    const bool onTop = s.mountainFlag == onMountainTop;
    switch (slot) {
        case 1: twoLines(m, "You feel a naseous.", "But nothing happens."); break;
        case 2: twoLines(m, "You feel a chill.", "But nothing happens."); break;
        case 3: twoLines(m, "Heat crawls on your flesh.", "But nothing happens."); break;
        case 4: twoLines(m, "Ouchhh...", "Nothing happens."); break;
        case 5: twoLines(m, "You feel empty.", "But nothing happens."); break;
        case 6: twoLines(m, "The compass spins...", "And nothing happens..."); break;
        case 7:
            if (onTop) co_return co_await ritualStep(g, 7);
            m.printText("Nothing happens.", true);
            break;
        case 8:
            if (onTop) co_return co_await ritualStep(g, 8);
            m.printText("You sneeze...", true);
            break;
        case 9:
            if (onTop) co_return co_await ritualStep(g, 9);
            m.printText("The staff does nothing.", true);
            break;
        case 10:
            // The way under the castle, at its far right.
            if (s.location == place(115) && 270 < s.playerX && s.playerX < 319) {
                // The key works from playerX 271 to 318 at place 115, and the player comes out in
                // the middle of the new place.
                s.location = place(55.5);
                s.entrySide = EntrySide::mid;
                s.playerX = 160;
                co_return Next{drawPlace};
            }
            m.printText("Nothing happens.", true);
            break;
        case 11: m.printText("You are wearing the shroud.", true); break;
        case 12:
            // Hands finalBlow back as the next step instead of awaiting it, so this command is
            // finished before the ending starts.
            if (s.placeKind == finalFoeRoom) co_return Next{finalBlow};
            twoLines(m, "It blazes before you.", "But nothing happens.");
            break;
        case 13:
            if (s.location == place(23)) co_return co_await climbMountain(g);
            m.printText("Nothing happens.", true);
            break;
        case 14:
            if (s.location == place(103) && 20 < s.playerX && s.playerX < 130) co_return Next{flight};
            m.printText("Nothing happens.", true);
            break;
        default: break;
    }
    co_return mainLoop;
}

// Flies the figure up from y 52 to 5 and down again, always at x 70 wherever the player stood. The
// Shaft of Light goes into slot 12 at the top, which is what finalBlow later depends on.
Task<Next> flight(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    m.putImage(s.playerX, s.playerY - 10, s.scratchImage, PutMode::copy);
    const auto& figure = s.playerFrames[0];
    // Each height is drawn and at once undrawn: the figure flickers upwards.
    for (int y = 52; y >= 5; --y) {
        m.putImage(70, y, figure, PutMode::xorMode);
        co_await m.frame();
        // The second XOR put restores the background, so nothing has to be saved beneath the
        // figure.
        m.putImage(70, y, figure, PutMode::xorMode);
    }
    m.setBackground(7);
    co_await m.idlePause(2000);
    m.setBackground(0);
    s.objectSlots[12] = objectTexts[11];
    for (int y = 5; y <= 52; ++y) {
        m.putImage(70, y, figure, PutMode::xorMode);
        co_await m.frame();
        m.putImage(70, y, figure, PutMode::xorMode);
    }
    // The figure came down at x 70, so the player goes on from beside it and not from where the
    // flight began.
    s.playerX = 71;
    s.entrySide = EntrySide::mid;
    for (int i = 0; i < 4; ++i) m.printText("", true);
    m.printText("You grab a shaft of light!", true);
    co_await pressSpace(g);
    co_return Next{drawPlace};
}

}  // namespace rozed
