// SPDX-License-Identifier: MIT
#include "saveImport.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "game/game.h"
#include "machine/failure.h"
#include "machine/savedGameFiles.h"
#include "shell/saves.h"

namespace rozed {

namespace {

// The longest game number the save prompt takes.
constexpr std::size_t longestNumber = 255;

// One pair on its way in: a game of its own, on a machine of its own.
struct StagedGame {
    StagedGame(const std::string& n, Host& host) : number(n), machine(host), game(machine) {}
    std::string number;
    Machine machine;
    Game game;
};

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// A number the player could have typed at the save prompt: what it typed is
// trimmed, and a double quote is never taken.
bool typeableNumber(std::string_view n) {
    if (n.empty() || n.size() > longestNumber || n.front() == ' ' || n.back() == ' ') return false;
    return std::all_of(n.begin(), n.end(), [](char c) { return c >= 32 && c <= 126 && c != '"'; });
}

// Each name in a directory but "." and "..", in the directory's own order
// (as std::filesystem::directory_iterator lists them, without its weight in
// the page); false if the directory could not be read.
bool listDirectory(const std::string& dir, std::vector<std::string>& names) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    errno = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name(e->d_name);
        if (name != "." && name != "..") names.emplace_back(name);
    }
    const bool read = errno == 0;
    ::closedir(d);
    return read;
}

// The game numbers of the staged pairs, or a message saying why they are not pairs.
std::string stagedNumbers(const std::string& staged, std::set<std::string>& numbers) {
    std::map<std::string, int> halves;
    std::vector<std::string> names;
    if (!listDirectory(staged, names)) return "the file could not be read";
    for (const std::string& name : names) {
        const bool sav = endsWith(name, savedGameHeroExtension), obj = endsWith(name, savedGameObjectExtension);
        const std::size_t extension = sav ? savedGameHeroExtension.size() : savedGameObjectExtension.size();
        const std::string number =
            name.size() > savedGamePrefix.size() + extension
                ? name.substr(savedGamePrefix.size(), name.size() - savedGamePrefix.size() - extension)
                : "";
        if (!name.starts_with(savedGamePrefix) || !(sav || obj) || !typeableNumber(number) ||
            Machine::isUnsafeFileName(name))
            return name + " is not a file of a saved game";
        halves[number] |= sav ? 1 : 2;
    }
    for (const auto& [number, half] : halves) {
        if (half != 3)
            return "game " + number + " lacks its " +
                   std::string(half == 1 ? savedGameObjectExtension : savedGameHeroExtension) + " file";
        numbers.insert(number);
    }
    if (numbers.empty()) return "it holds no saved games";
    return {};
}

}  // namespace

ImportResult importSaves(const std::string& staged, const std::string& dataDir, const std::string& savesDir,
                         Host& host) {
    std::set<std::string> numbers;
    if (std::string fault = stagedNumbers(staged, numbers); !fault.empty())
        return {false, false, "Not imported: " + fault + "."};

    // Every pair is read as a load would read it before anything is replaced.
    std::vector<std::unique_ptr<StagedGame>> games;
    for (const std::string& number : numbers) {
        auto& pair = *games.emplace_back(std::make_unique<StagedGame>(number, host));
        pair.machine.setFilePlaces({dataDir, staged});
        try {
            readSavedGame(pair.game, number);
        } catch (const MachineFailure& failure) {
            return {false, false, std::string("Not imported: ") + failure.what() + "."};
        }
    }

    // Then each is saved as the game saves: the same files, the same way of replacing them.
    std::string list;
    for (const auto& game : games) {
        game->machine.setFilePlaces({dataDir, savesDir});
        try {
            writeSavedGame(game->game, game->number);
        } catch (const MachineFailure&) {
            return {false, true, "Not imported: game " + game->number + " could not be saved."};
        }
        list += (list.empty() ? "" : ", ") + game->number;
    }
    return {true, true,
            "Imported " + std::to_string(games.size()) + (games.size() == 1 ? " saved game: " : " saved games: ") +
                list + "."};
}

}  // namespace rozed
