// SPDX-License-Identifier: MIT
// Saved games (a pair of small text files named after the game number the
// player types), the failure trap the first load sets, death and its menu.
#include "shell/saves.h"

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "game/mainLoop.h"
#include "machine/failure.h"
#include "machine/savedGameFiles.h"
#include "shell/shell.h"
#include "world/placeTable.h"
#include "world/scene.h"
#include "world/stateFields.h"

namespace rozed {

namespace {

// "." and ".." name the directory itself and its parent, never a saved game;
// a number that holds a path is refused by the machine.
void checkGameNumber(const std::string& number) {
    if (number == "." || number == "..") throw MachineFailure(number + ": names no saved game");
}
std::string saveFileName(const std::string& number) {
    checkGameNumber(number);
    return savedGameFiles(number).hero;
}
std::string objectFileName(const std::string& number) {
    checkGameNumber(number);
    return savedGameFiles(number).objects;
}

// A load chosen from the main menu has no place to fall back on: it goes back
// to the menu, with the start values, rather than to a main loop without a place.
bool loadingFromMenu(const GameState& s) { return s.placeKind == placeKindLoading; }

Next backToMainMenu(Game& g) {
    g.s.startValues();
    g.m.setTextWindow();
    g.m.setPalette(0, 0);
    g.m.clearScreen();
    return {mainMenu};
}

Task<Next> loadFailed(Game& g) {
    g.m.printText("load failed...", true);
    if (loadingFromMenu(g.s)) {
        co_await g.m.idlePause(6000);
        co_return backToMainMenu(g);
    }
    co_return mainLoop;
}

// Each value is checked as it is read, so a damaged file is refused at its
// first bad value; the values read before it keep their new values.
[[noreturn]] void damaged(const std::string& file) {
    throw MachineFailure(file + ": holds a value that no saved game holds");
}

double wholeNumber(Machine& m, const std::string& file, double low, double high) {
    const double v = m.readNumber();
    if (v != std::floor(v) || v < low || v > high) damaged(file);
    return v;
}

std::string slotText(Machine& m, const std::string& file, std::string_view text, std::string_view blank) {
    std::string v = m.readText();
    if (v != text && v != blank) damaged(file);
    return v;
}

// The values of one record of a saved game, in its order (stateFields.h).
std::vector<RecordValue> recordOf(const GameState& s, SavedIn record) {
    std::vector<RecordValue> values;
    forEachSavedField(
        record,
        [&](const FieldInfo& info, const auto& field) {
            using T = std::remove_cvref_t<decltype(field)>;
            if constexpr (std::is_same_v<T, int>) {
                // The place is written as a whole number: 20.5 is written as 20.
                values.emplace_back(
                    static_cast<double>(info.allowed == Allowed::tableNumber ? field / placeStep : field));
            } else if constexpr (std::is_same_v<T, std::string>) {
                values.emplace_back(std::string_view(field));
            } else {
                for (const std::string& slot : field.items) values.emplace_back(std::string_view(slot));
            }
        },
        s);
    return values;
}

// Reads one record into the state, each value checked as it is read.
void readRecord(Machine& m, GameState& s, SavedIn record, const std::string& file) {
    forEachSavedField(
        record,
        [&](const FieldInfo& info, auto& field) {
            using T = std::remove_cvref_t<decltype(field)>;
            if constexpr (std::is_same_v<T, int>) {
                constexpr double low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
                if (info.allowed == Allowed::tableNumber) {
                    const int location = place(wholeNumber(m, file, 1, 115));
                    if (!findPlaceRow(location)) damaged(file);
                    field = location;
                } else {
                    field = static_cast<int>(info.allowed == Allowed::upTo100 ? wholeNumber(m, file, 0, 100)
                                                                              : wholeNumber(m, file, low, high));
                }
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (info.allowed == Allowed::acrossOrNot) {
                    field = slotText(m, file, boatAcross, "");
                } else {
                    std::string text = m.readText();
                    if (info.allowed == Allowed::oneOfArmours && text != armourClothing && text != armourLeather &&
                        text != armourChainMail)
                        damaged(file);
                    field = std::move(text);
                }
            } else if constexpr (std::is_same_v<T, decltype(s.objectSlots)>) {
                for (std::size_t k = 1; k <= field.size(); ++k)
                    field[k] = slotText(m, file, objectTexts[k - 1], objectBlank(k));
            } else {
                static_assert(std::is_same_v<T, decltype(s.weaponSlots)>,
                              "a saved field of a kind the load cannot read");
                for (std::size_t k = 1; k <= field.size(); ++k)
                    field[k] = slotText(m, file, weaponTexts[k - 1], weaponBlank);
            }
        },
        s);
}

void writePair(Game& g, const std::string& number) {
    Machine& m = g.m;
    m.openTextFile(saveFileName(number), true);
    m.writeRecord(recordOf(g.s, SavedIn::gameRecord));
    m.closeTextFile();
    m.openTextFile(objectFileName(number), true);
    m.writeRecord(recordOf(g.s, SavedIn::objectRecord));
    m.closeTextFile();
    // Both files are whole: only now do they replace the previous save.
    m.commitWrites();
}

void printEmptyLines(Machine& m, int count) {
    for (int i = 0; i < count; ++i) m.printText("", true);
}

}  // namespace

void readSavedGame(Game& g, const std::string& number) {
    Machine& m = g.m;
    const std::string sav = saveFileName(number), obj = objectFileName(number);
    std::array<Machine::PairFile, 2> pair = m.readFilePair(sav, obj);
    m.openTextBytes(sav, std::move(pair[0]));
    readRecord(m, g.s, SavedIn::gameRecord, sav);
    m.closeTextFile();
    m.openTextBytes(obj, std::move(pair[1]));
    readRecord(m, g.s, SavedIn::objectRecord, obj);
    m.closeTextFile();
}

void writeSavedGame(Game& g, const std::string& number) {
    try {
        writePair(g, number);
    } catch (const MachineFailure&) {
        g.m.discardWrites();  // nothing was replaced
        throw;
    }
}

Task<Next> loadGame(Game& g) {
    Machine& m = g.m;
    printEmptyLines(m, 6);
    const std::string number = co_await m.inputLine("Number of Game (to Load) >", WaitKind::number);
    if (number.empty()) co_return loadingFromMenu(g.s) ? backToMainMenu(g) : mainLoop;
    g.failureTrap = {loadFailed};
    readSavedGame(g, number);
    g.s.loadFlag.clear();
    g.s.entrySide = EntrySide::right;
    co_return Next{drawPlace};
}

Task<Next> saveGame(Game& g) {
    Machine& m = g.m;
    if (g.s.placeKind != 0) {
        m.printText("Only save outdoors.", true);
        co_return mainLoop;
    }
    printEmptyLines(m, 5);
    const std::string number = co_await m.inputLine("Number of Game (to Save) >", WaitKind::number);
    if (number.empty()) co_return mainLoop;
    bool written = true;
    try {
        writeSavedGame(g, number);
    } catch (const MachineFailure&) {
        written = false;
    }
    if (written) written = co_await m.keepSaves();
    if (!written) {
        // Nothing was replaced and nothing in the game changed.
        m.printText("save failed...", true);
        co_return mainLoop;
    }
    m.printText("saved...", true);
    g.s.menuKey = co_await m.inputLine("Quit [yes/no] >", WaitKind::line, yesOrNoTyped());
    if (g.s.menuKey == "yes" || g.s.menuKey == "YES") co_return endProgram;
    co_return mainLoop;
}

Task<Next> deathSequence(Game& g) {
    Machine& m = g.m;
    m.loadPicture("death.scr", g.s.fullImage);
    m.putImage(2, 90, g.s.fullImage, PutMode::copy);
    m.printText("Blood clouds your vision. You stumble ", true);
    m.printText("to the ground.  Smoke swirls around your", true);
    m.printText("dying body.  The ground opens as", true);
    m.printText("the void swallows you.", true);
    co_await m.idlePause(35000);
    printEmptyLines(m, 2);
    m.printText("You have died...", true);
    co_await m.idlePause(6000);
    printEmptyLines(m, 6);
    co_return Next{deathMenu};
}

Task<Next> deathMenu(Game& g) {
    static constexpr std::string_view menuLine = "[R]estart  [L]oad  [Q]uit";
    g.m.printText(menuLine, true);
    std::vector<Choice> choices;
    addChoices(menuLine, choices);
    for (;;) {
        const KeyValue key = co_await g.m.readKey(WaitKind::menu, choices);
        if (key.empty()) continue;
        g.s.menuKey = key.text();
        if (key.isChar('R') || key.isChar('r')) co_return Next{restartGame};
        if (key.isChar('L') || key.isChar('l')) co_return Next{loadGame};
        if (key.isChar('Q') || key.isChar('q')) co_return endProgram;
    }
}

}  // namespace rozed
