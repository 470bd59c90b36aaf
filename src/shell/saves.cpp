// SPDX-License-Identifier: MIT
// Saved games (a pair of small text files named after the game number the
// player types) and the failure trap the first load sets.
#include "shell/saves.h"

#include <array>
#include <cmath>
#include <cstdio>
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
    g.m.reportTrouble("load failed: " + g.failureMessage);
    if (loadingFromMenu(g.s)) {
        co_await g.m.idlePause(6000);
        co_return backToMainMenu(g);
    }
    co_return mainLoop;
}

// A load takes each value as the rules read it into its field; it refuses
// only what the game cannot hold or would break on: a number that is no
// whole number of its int (or, for the place, no place of the world). Texts
// are taken as they stand: the rules compare them exactly where they use
// them. The values read before a refused one keep their new values.
std::string shown(double v) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.15g", v);
    return text.data();
}

int wholeNumber(double v) {
    constexpr double low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    if (v != std::floor(v)) throw MachineFailure(shown(v) + " is not a whole number");
    if (v < low || v > high) throw MachineFailure(shown(v) + " is beyond what the game holds");
    return static_cast<int>(v);
}

// The place is saved whole, but any place of the table loads (an indoor
// 20.5 too): it must name a row exactly, as the rules compare it.
int placeNumber(double v) {
    if (std::fabs(v) < 1e8) {
        const int tenths = static_cast<int>(std::lround(v * placeStep));
        if (static_cast<double>(tenths) / placeStep == v && findPlaceRow(tenths)) return tenths;
    }
    throw MachineFailure(shown(v) + " is no place of the world");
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

// Reads one record into the state. A value that cannot be read or held
// fails the load, naming its place in the record and its field.
void readRecord(Machine& m, GameState& s, SavedIn record, const std::string& file) {
    int position = 0;
    auto value = [&](std::string_view name, auto read) {
        ++position;
        try {
            return read();
        } catch (const MachineFailure& f) {
            std::string what = f.what();
            // The machine's own failures name the file already.
            if (!what.starts_with(file + ": ")) what.insert(0, file + ": ");
            throw MachineFailure(what + " (value " + std::to_string(position) + ", " + std::string(name) + ")");
        }
    };
    forEachSavedField(
        record,
        [&](const FieldInfo& info, auto& field) {
            using T = std::remove_cvref_t<decltype(field)>;
            if constexpr (std::is_same_v<T, int>) {
                field = value(info.name, [&] {
                    const double v = m.readNumber();
                    return info.allowed == Allowed::tableNumber ? placeNumber(v) : wholeNumber(v);
                });
            } else if constexpr (std::is_same_v<T, std::string>) {
                field = value(info.name, [&] { return m.readText(); });
            } else {
                static_assert(SavedKind<T>::value, "a saved field of a kind the load cannot read");
                for (std::size_t k = 1; k <= field.size(); ++k) {
                    const std::string name = std::string(info.name) + " " + std::to_string(k);
                    field[k] = value(name, [&] { return m.readText(); });
                }
            }
        },
        s);
}

Machine::Durability writePair(Game& g, const std::string& number) {
    Machine& m = g.m;
    m.openTextFile(saveFileName(number), true);
    m.writeRecord(recordOf(g.s, SavedIn::gameRecord));
    m.closeTextFile();
    m.openTextFile(objectFileName(number), true);
    m.writeRecord(recordOf(g.s, SavedIn::objectRecord));
    m.closeTextFile();
    // Both files are whole: only now do they replace the previous save.
    return m.commitWrites();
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

Machine::Durability writeSavedGame(Game& g, const std::string& number) {
    try {
        return writePair(g, number);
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
    // Known to have happened, known not to have, or neither: the disk failed
    // to say the new pair lasts and to take it back, so after a power loss
    // either whole pair may come back.
    enum class Said { saved, failed, uncertain } said = Said::saved;
    try {
        if (writeSavedGame(g, number) == Machine::Durability::uncertain) {
            said = Said::uncertain;
            m.reportTrouble("save uncertain: " + saveFileName(number) +
                            ": the disk could not make the save last nor take it back; after a power loss "
                            "either the new pair or the old may be the one kept");
        }
    } catch (const MachineFailure& f) {
        said = Said::failed;
        m.reportTrouble(std::string("save failed: ") + f.what());
    }
    if (said != Said::failed) {
        const bool kept = co_await m.keepSaves();
        if (!kept && said == Said::saved) {
            said = Said::failed;
            m.reportTrouble("save failed: " + saveFileName(number) + ": the saves could not be kept in storage");
        }
    }
    if (said == Said::failed) {
        // Nothing was replaced and nothing in the game changed.
        m.printText("save failed...", true);
        co_return mainLoop;
    }
    if (said == Said::uncertain) {
        // Not a save to quit on: the player may save again, elsewhere.
        m.printText("save uncertain...", true);
        co_return mainLoop;
    }
    m.printText("saved...", true);
    g.s.menuKey = co_await m.inputLine("Quit [yes/no] >", WaitKind::line, yesOrNoTyped());
    if (g.s.menuKey == "yes" || g.s.menuKey == "YES") co_return endProgram;
    co_return mainLoop;
}

}  // namespace rozed
