// SPDX-License-Identifier: MIT
#include "saveImport.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "machine/failure.h"
#include "game/game.h"
#include "shell/saves.h"

namespace fs = std::filesystem;

namespace rozed {

namespace {

constexpr std::string_view savePrefix = "game";
constexpr std::string_view saveSuffix = ".sav";
constexpr std::string_view objectSuffix = ".obj";
// The longest game number the save prompt takes.
constexpr std::size_t longestNumber = 255;

// A host that answers the save prompts as a player would and counts the
// saves committed. The durable copy is made once, after every pair is in.
class AnsweringHost : public Host {
public:
    explicit AnsweringHost(std::string answers) : answers_(answers.begin(), answers.end()) {}
    std::optional<KeyValue> nextKey(const Screen&) override {
        if (answers_.empty()) throw StopRequest{};
        const char c = answers_.front();
        answers_.pop_front();
        return KeyValue::character(c);
    }
    void sound(const Screen&, double, double, double) override {}
    void pause(const Screen&, double) override {}
    double timeOfDay() override { return 0; }
    bool savesWritten() override {
        ++saves_;
        return true;
    }
    int saves() const { return saves_; }

private:
    std::deque<char> answers_;
    int saves_ = 0;
};

// One pair on its way in: a game of its own, on a machine of its own.
struct StagedGame {
    explicit StagedGame(const std::string& n) : number(n), host(n + "\rno\r"), machine(host), game(machine) {}
    std::string number;
    AnsweringHost host;  // types the number at the save prompt, and "no" to quitting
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

// The game numbers of the staged pairs, or a message saying why they are not pairs.
std::string stagedNumbers(const fs::path& staged, std::set<std::string>& numbers) {
    std::map<std::string, int> halves;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(staged, ec)) {
        const std::string name = e.path().filename().string();
        const bool sav = endsWith(name, saveSuffix), obj = endsWith(name, objectSuffix);
        const std::string number =
            name.size() > savePrefix.size() + saveSuffix.size()
                ? name.substr(savePrefix.size(), name.size() - savePrefix.size() - saveSuffix.size())
                : "";
        if (!name.starts_with(savePrefix) || !(sav || obj) || !typeableNumber(number) ||
            Machine::isUnsafeFileName(name) || !Machine::isSavedGameFile(name))
            return name + " is not a file of a saved game";
        halves[number] |= sav ? 1 : 2;
    }
    if (ec) return "the file could not be read";
    for (const auto& [number, half] : halves) {
        if (half != 3)
            return "game " + number + " lacks its " + std::string(half == 1 ? objectSuffix : saveSuffix) + " file";
        numbers.insert(number);
    }
    if (numbers.empty()) return "it holds no saved games";
    return {};
}

}  // namespace

ImportResult importSaves(const fs::path& staged, const fs::path& dataDir, const fs::path& savesDir) {
    std::set<std::string> numbers;
    if (std::string fault = stagedNumbers(staged, numbers); !fault.empty())
        return {false, false, "Not imported: " + fault + "."};

    // Every pair is read as a load would read it before anything is replaced.
    std::vector<std::unique_ptr<StagedGame>> games;
    for (const std::string& number : numbers) {
        auto& pair = *games.emplace_back(std::make_unique<StagedGame>(number));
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
            saveGame(game->game);
        } catch (const MachineFailure&) {
        } catch (const StopRequest&) {
        }
        if (game->host.saves() != 1)
            return {false, true, "Not imported: game " + game->number + " could not be saved."};
        list += (list.empty() ? "" : ", ") + game->number;
    }
    return {true, true,
            "Imported " + std::to_string(games.size()) + (games.size() == 1 ? " saved game: " : " saved games: ") +
                list + "."};
}

}  // namespace rozed
