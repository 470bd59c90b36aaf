// SPDX-License-Identifier: MIT
// Saved games (a pair of small text files named after the game number the
// player types), the failure trap the first load sets, death and its menu.
#include "shell/saves.h"

#include <cmath>
#include <string>

#include "machine/failure.h"
#include "machine/savedGameFiles.h"
#include "shell/shell.h"
#include "world/mainLoop.h"
#include "world/placeTable.h"
#include "world/scene.h"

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
    std::array<std::string, talkLineCount> talk = std::move(g.s.talkLines);
    g.s.startValues();
    g.s.talkLines = std::move(talk);
    g.m.setTextWindow();
    g.m.setPalette(0, 0);
    g.m.clearScreen();
    return {mainMenu};
}

Next loadFailed(Game& g) {
    g.m.printText("load failed...", true);
    if (loadingFromMenu(g.s)) {
        g.m.idlePause(6000);
        return backToMainMenu(g);
    }
    return mainLoop;
}

// Each value is checked as it is read, so a damaged file is refused at its
// first bad value; the values read before it keep their new values.
[[noreturn]] void damaged(const std::string& file) { throw MachineFailure(file + ": holds a value that no saved game holds"); }

int wholeNumber(Machine& m, const std::string& file, double low, double high) {
    const double v = m.readNumber();
    if (v != std::floor(v) || v < low || v > high) damaged(file);
    return static_cast<int>(v);
}

std::string slotText(Machine& m, const std::string& file, std::string_view text, std::string_view blank) {
    std::string v = m.readText();
    if (v != text && v != blank) damaged(file);
    return v;
}

void writePair(Game& g, const std::string& number) {
    Machine& m = g.m;
    const GameState& s = g.s;
    m.openTextFile(saveFileName(number), true);
    m.writeRecord({static_cast<double>(s.location / placeStep), static_cast<double>(s.health), static_cast<double>(s.money),
                   std::string_view(s.playerName), std::string_view(s.armour), std::string_view(s.weaponSlots[1]),
                   std::string_view(s.weaponSlots[2]), std::string_view(s.weaponSlots[3]), std::string_view(s.weaponSlots[4]),
                   std::string_view(s.weaponSlots[5]), std::string_view(s.weaponSlots[6]), std::string_view(s.weaponSlots[7]),
                   std::string_view(s.weaponSlots[8]), std::string_view(s.boatSide), static_cast<double>(s.weaponDamage),
                   static_cast<double>(s.weaponSpread)});
    m.closeTextFile();
    m.openTextFile(objectFileName(number), true);
    const auto& o = s.objectSlots;
    m.writeRecord({std::string_view(o[1]), std::string_view(o[2]), std::string_view(o[3]), std::string_view(o[4]),
                   std::string_view(o[5]), std::string_view(o[6]), std::string_view(o[7]), std::string_view(o[8]),
                   std::string_view(o[9]), std::string_view(o[10]), std::string_view(o[11]), std::string_view(o[12]),
                   std::string_view(o[13]), std::string_view(o[14])});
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
    GameState& s = g.s;
    const std::string sav = saveFileName(number), obj = objectFileName(number);
    std::array<Machine::PairFile, 2> pair = m.readFilePair(sav, obj);
    m.openTextBytes(sav, std::move(pair[0]));
    const int location = place(wholeNumber(m, sav, 1, 115));
    if (!findPlaceRow(location)) damaged(sav);
    s.location = location;
    s.health = wholeNumber(m, sav, -1e6, 1e6);
    s.money = wholeNumber(m, sav, -1e6, 1e6);
    s.playerName = m.readText();
    std::string armour = m.readText();
    if (armour != armourClothing && armour != armourLeather && armour != armourChainMail) damaged(sav);
    s.armour = std::move(armour);
    for (std::size_t k = 1; k <= s.weaponSlots.size(); ++k) s.weaponSlots[k] = slotText(m, sav, weaponTexts[k - 1], weaponBlank);
    s.boatSide = slotText(m, sav, "across", "");
    s.weaponDamage = wholeNumber(m, sav, 0, 100);
    s.weaponSpread = wholeNumber(m, sav, 0, 100);
    m.closeTextFile();
    m.openTextBytes(obj, std::move(pair[1]));
    for (std::size_t k = 1; k <= s.objectSlots.size(); ++k)
        s.objectSlots[k] = slotText(m, obj, objectTexts[k - 1], objectBlank(k));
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

Next loadGame(Game& g) {
    Machine& m = g.m;
    printEmptyLines(m, 6);
    const std::string number = m.inputLine("Number of Game (to Load) >");
    if (number.empty()) return loadingFromMenu(g.s) ? backToMainMenu(g) : mainLoop;
    g.failureTrap = {loadFailed};
    readSavedGame(g, number);
    g.s.loadFlag.clear();
    g.s.entrySide = EntrySide::right;
    return {drawPlace};
}

Next saveGame(Game& g) {
    Machine& m = g.m;
    if (g.s.placeKind != 0) {
        m.printText("Only save outdoors.", true);
        return mainLoop;
    }
    printEmptyLines(m, 5);
    const std::string number = m.inputLine("Number of Game (to Save) >");
    if (number.empty()) return mainLoop;
    try {
        writeSavedGame(g, number);
    } catch (const MachineFailure&) {
        // Nothing was replaced and nothing in the game changed.
        m.printText("save failed...", true);
        return mainLoop;
    }
    m.printText("saved...", true);
    g.s.menuKey = m.inputLine("Quit [yes/no] >");
    if (g.s.menuKey == "yes" || g.s.menuKey == "YES") return endProgram;
    return mainLoop;
}

Next deathSequence(Game& g) {
    Machine& m = g.m;
    m.loadPicture("death.scr", g.s.fullImage);
    m.putImage(2, 90, g.s.fullImage, PutMode::copy);
    m.printText("Blood clouds your vision. You stumble ", true);
    m.printText("to the ground.  Smoke swirls around your", true);
    m.printText("dying body.  The ground opens as", true);
    m.printText("the void swallows you.", true);
    m.idlePause(35000);
    printEmptyLines(m, 2);
    m.printText("You have died...", true);
    m.idlePause(6000);
    printEmptyLines(m, 6);
    return {deathMenu};
}

Next deathMenu(Game& g) {
    g.m.printText("[R]estart  [L]oad  [Q]uit", true);
    for (;;) {
        const KeyValue key = g.m.readKey();
        if (key.empty()) continue;
        g.s.menuKey = key.text();
        if (key.isChar('R') || key.isChar('r')) return {restartGame};
        if (key.isChar('L') || key.isChar('l')) return {loadGame};
        if (key.isChar('Q') || key.isChar('q')) return endProgram;
    }
}

}  // namespace rozed
