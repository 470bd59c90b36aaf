// SPDX-License-Identifier: MIT
// rozed-autoplay: plays the real game from program start to its winning end
// by pressing keys only, deciding each key from what the game shows: the
// screen and transcript, and the game state a player sees in the panel and
// the inventory. It carries the answers (which riddle, which chest), as a
// player with notes would, but walks, fights, talks, buys and uses for real.
//
//   rozed-autoplay --data DIR --seed N
//
// prints one line: won or lost, keys pressed, fights, deaths avoided, the
// virtual play time and the real run time. Exit status 0 only for a win, 1
// for a loss, 2 for a command line or a data directory it cannot use.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "../scratchDirectory.h"
#include "errors.h"
#include "options.h"
#include "session.h"
#include "world/gameState.h"
#include "world/rules.h"

namespace rozed {
namespace {

// A step of the plan: a coroutine of the same kind as the game's, which runs
// when awaited and suspends at every key it presses (KeyPress), to be
// resumed once the game, played with that key, waits for the next. The
// player and the game take turns on one thread. A failure leaves the step
// and is thrown again in the step that awaited it.
using Plan = Task<>;

struct Lost : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The game went back to an earlier point (a load after a death): plan again.
struct Replan {};

constexpr std::size_t keyLimit = 2'000'000;
constexpr const char* fightMenu = "[A]ttack  [F]lee  [W]eapon  [T]alk\n";
constexpr const char* spacePrompt = "Press <SPACE BAR> to continue.";
constexpr const char* deathMenuLine = "[R]estart  [L]oad  [Q]uit\n";

const KeyValue right = KeyValue::scan(scanCode::right);
const KeyValue left = KeyValue::scan(scanCode::left);
const KeyValue enterKey = KeyValue::character('\r');
const KeyValue space = KeyValue::character(' ');

bool isOutdoors(int loc) { return loc % placeStep == 0; }
bool westShore(int loc) { return loc <= place(60); }

class Player {
public:
    Player(const std::filesystem::path& data, std::uint64_t seed) : session_(data, seed) {}

    // Plays the game as its host: at each key wait the plan decides the
    // next key, and the game runs on with it to its next key wait. Once the
    // game has ended the plan sees that at its next key.
    bool play() {
        plan_.emplace(whole());
        plan_->start();
        while (pending_) {
            session_.press(*std::exchange(pending_, std::nullopt));
            if (!waiting_) break;
            resume::run(std::exchange(waiting_, {}));
        }
        plan_->result();
        return won_;
    }

    std::size_t keys() const { return keys_; }
    int fights() const { return fights_; }
    int deathsAvoided() const { return deathsAvoided_; }
    int deaths() const { return deaths_; }
    int cures() const { return cures_; }
    double virtualSeconds() { return session_.host().virtualSeconds(); }

private:
    GameState& s() { return session_.s(); }
    const std::string& t() const { return session_.transcript(); }
    bool endsWith(std::string_view tail) const {
        return t().size() >= tail.size() && t().compare(t().size() - tail.size(), tail.size(), tail) == 0;
    }
    bool won() const { return t().find("Thy Adventure has ended...") != std::string::npos; }

    // ---- keys ----

    // Awaited: hands the key to the game's key wait and waits for the next one.
    struct KeyPress {
        Player& player;
        KeyValue key;
        bool await_ready() const noexcept { return false; }
        void await_suspend(coro::coroutine_handle<> step) noexcept {
            player.pending_ = key;
            player.waiting_ = step;
        }
        void await_resume() const noexcept {}
    };

    Plan whole() {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            try {
                co_await quest();
                won_ = won();
                co_return;
            } catch (const Replan&) {
            }
        }
        throw Lost("replanned too often");
    }

    Plan raw(KeyValue k) {
        if (session_.ended()) throw Lost("the game ended: " + session_.failure());
        if (++keys_ > keyLimit)
            throw Lost("too many keys, at " + placeText(s().location) + " x " + std::to_string(s().playerX) +
                       " after \"" + t().substr(t().size() > 160 ? t().size() - 160 : 0) + "\"");
        co_await KeyPress{*this, k};
        if (keys_ + 1 == keyLimit && std::getenv("ROZED_AUTOPLAY_TRACE"))
            for (int r = 1; r <= 25; ++r) std::fprintf(stderr, "row %2d |%s\n", r, session_.row(r).c_str());
        if (keys_ + 30 > keyLimit && std::getenv("ROZED_AUTOPLAY_TRACE"))
            std::fprintf(stderr, "key %s at %s x %d kind %d roll %d walkDir %d health %d\n",
                         std::string(k.text()).c_str(), placeText(s().location).c_str(), s().playerX, s().placeKind,
                         s().encounterRoll, s().walkDir, s().health);
    }
    Plan press(KeyValue k) {
        co_await raw(k);
        co_await handleDanger();
    }
    Plan key(char c) { co_await press(KeyValue::character(c)); }
    Plan line(std::string_view text) {
        for (char c : text) co_await raw(KeyValue::character(c));
        co_await raw(enterKey);
    }

    // Whatever a key may bring on: a monster, or the end of the player.
    Plan handleDanger() {
        for (;;) {
            if (endsWith(fightMenu)) co_await fight();
            else if (endsWith(std::string("You're health fails you.") + spacePrompt)) co_await raw(space);
            else if (endsWith(deathMenuLine)) co_await died();
            else co_return;
        }
    }

    // ---- fighting ----

    static double averageHit(std::size_t weapon) {
        static constexpr double hits[] = {0, 3, 5, 8, 12, 16, 8.5, 15, 25.5};
        return hits[weapon];
    }
    std::size_t bestWeapon() {
        std::size_t best = 1;
        for (std::size_t k = 2; k <= 8; ++k)
            if (s().hasWeapon(k) && averageHit(k) > averageHit(best)) best = k;
        return best;
    }
    bool holdingBest() {
        static constexpr int damage[] = {0, 1, 3, 6, 10, 14, 8, 12, 20};
        return s().weaponDamage == damage[bestWeapon()];
    }

    Plan fight() {
        ++fights_;
        const bool canFlee = s().monsterStrength + 4 < 7;
        // Curious once: a player who talks to a leper learns what the plague is,
        // and where the healer lives.
        if (s().monsterStrength == 0 && !talkedToLeper_ && s().money >= 100 && s().location >= place(30) &&
            s().location <= place(38)) {
            talkedToLeper_ = true;
            co_await raw(KeyValue::character('t'));
        }
        for (;;) {
            if (endsWith(deathMenuLine)) co_return;
            if (!holdingBest()) {
                co_await raw(KeyValue::character('w'));
                co_await raw(KeyValue::character(static_cast<char>('0' + bestWeapon())));
            } else if (canFlee && s().health < 35) {
                co_await raw(KeyValue::character('f'));
                if (endsWith(spacePrompt)) {
                    ++deathsAvoided_;
                    co_await raw(space);
                    co_return;
                }
            } else {
                co_await raw(KeyValue::character('a'));
                if (endsWith(spacePrompt)) {  // killed: the money is found
                    co_await raw(space);
                    co_return;
                }
            }
            if (endsWith(deathMenuLine)) co_return;  // handleDanger takes over
            if (!endsWith(fightMenu)) throw Lost("lost track of a fight");
        }
    }

    // The plague bites with every few steps: the healer in the inn town cures it.
    Plan cure() {
        if (s().plague != hasPlague) co_return;
        co_await enter(place(18.5));
        co_await key('t');
        co_await key('y');
        if (s().plague.empty()) ++cures_;
    }

    Plan died() {
        ++deaths_;
        if (std::getenv("ROZED_AUTOPLAY_TRACE"))
            std::fprintf(stderr, "died at %s x %d, money %d, fights %d\n", placeText(s().location).c_str(), s().playerX,
                         s().money, fights_);
        // A load keeps the plague (it is not saved), and the save may not
        // hold the healer's fee: with the plague, only a restart is safe.
        if (haveSave_ && s().plague != hasPlague) {
            co_await raw(KeyValue::character('L'));
            co_await line("1");
        } else {
            co_await raw(KeyValue::character('R'));
            haveSave_ = false;
            talkedToLeper_ = false;
            co_await startNewGame();
        }
        throw Replan{};
    }

    Plan startNewGame() {
        co_await raw(space);  // the title's prompt
        co_await raw(KeyValue::character('3'));
        co_await line("Hero");
    }

    // A save to come back to after a death: only a healthy one, outdoors.
    Plan save() {
        co_await goOutdoors();
        if (s().location > place(105) || s().health < 80) co_return;
        co_await key('2');
        co_await line("1");
        co_await line("no");
        haveSave_ = true;
    }

    // ---- moving ----

    // Steps until low < x < high (or x == low for an exact door).
    Plan walkInto(int low, int high, bool exact = false) {
        for (int i = 0; i < 400; ++i) {
            const int x = s().playerX;
            if (exact ? x == low : (low < x && x < high)) co_return;
            const int target = exact ? low : (low + high) / 2;
            co_await press(x < target ? right : left);
        }
        throw Lost("cannot reach x " + std::to_string(low) + " in place " + placeText(s().location));
    }

    static const DoorRule* doorBetween(int from, int to) {
        for (const DoorRule& d : doorRules())
            if (d.from == from && d.to == to) return &d;
        return nullptr;
    }
    static const DoorRule* doorOutOf(int from) {
        for (const DoorRule& d : doorRules())
            if (d.from == from && isOutdoors(d.to)) return &d;
        return nullptr;
    }
    static int floorBelow(int loc) {
        for (const StairPair& p : stairRules())
            if (p.upper == loc) return p.lower;
        return 0;
    }
    static int groundFloor(int loc) {
        while (int below = floorBelow(loc)) loc = below;
        return loc;
    }

    Plan goOutdoors() {
        while (!isOutdoors(s().location)) {
            if (floorBelow(s().location)) {
                co_await key('d');
                continue;
            }
            const DoorRule* door = doorOutOf(s().location);
            if (!door) throw Lost("no way out of " + placeText(s().location));
            co_await walkInto(door->low, door->high);
            co_await key('e');
        }
    }

    Plan walkOutdoorsTo(int target) {
        co_await goOutdoors();
        // A long walk through the open country starts well.
        const int distance = std::abs(target - s().location) / placeStep;
        if (!healing_ && distance > 2 && s().health < 90 && westShore(s().location) && s().money >= 20) {
            co_await heal();
            co_await goOutdoors();
        }
        for (int guard = 0; s().location != target; ++guard) {
            if (guard > 20000) throw Lost("lost on the way to " + placeText(target));
            if (!healing_ && s().plague == hasPlague && westShore(s().location) && s().money >= 15) {
                healing_ = true;
                co_await cure();
                healing_ = false;
                co_await goOutdoors();
                continue;
            }
            const int here = s().location;
            if (westShore(here) != westShore(target) && target <= place(105)) {
                co_await sail();
                continue;
            }
            co_await press(target > here ? right : left);
        }
    }

    Plan sail() {
        const bool out = westShore(s().location);
        co_await ensureMoney(19);
        if (out) {
            co_await enter(place(30.5));
        } else {
            co_await walkOutdoorsTo(place(62));
        }
        co_await key('t');
        co_await key('y');
        if (s().location != (out ? place(62) : place(60))) throw Lost("the boat did not sail");
    }

    Plan enter(int building) {
        const int ground = groundFloor(building);
        if (groundFloor(s().location) != ground) {
            const DoorRule* from = nullptr;
            for (const DoorRule& d : doorRules())
                if (d.to == ground && isOutdoors(d.from)) from = &d;
            if (!from) throw Lost("no door into " + placeText(building));
            co_await walkOutdoorsTo(from->from);
            co_await walkInto(from->low, from->high, from->exact);
            co_await key('e');
            if (s().location != ground) throw Lost("the door did not open into " + placeText(ground));
        }
        while (s().location != building) {
            co_await key('c');
            if (floorBelow(s().location) == 0) throw Lost("no stairs up to " + placeText(building));
        }
    }

    // ---- money and health ----

    int farmPlace() { return westShore(s().location) ? place(32) : place(75); }

    Plan heal() {
        healing_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{healing_};
        if (westShore(s().location)) {
            const int nights = std::min({40, (130 - s().health) / 2, s().money / 2});
            if (nights <= 0) co_return;
            co_await enter(place(21.5));
            co_await key('t');
            co_await line(std::to_string(nights));
            co_await raw(space);  // "You have rested."
        } else {
            co_await enter(place(37.5));
            while (s().health < 50) {
                co_await key('t');
                co_await key('6');
                co_await raw(space);
                co_await key('8');
            }
        }
    }

    Plan earn(int goal) {
        while (s().money < goal) {
            if (s().health < 70) {
                co_await heal();
                co_await save();
            }
            if (s().location != farmPlace() || s().playerX <= 100 || s().playerX >= 200) {
                co_await walkOutdoorsTo(farmPlace());
                co_await walkInto(100, 200);
                // A door that is not there changes nothing but brings back
                // the main loop, whose keys are the ones that meet monsters.
                co_await key('e');
            }
            // Standing still in open country: every key there is a check for a monster.
            co_await press(KeyValue::character('x'));
            if (s().plague == hasPlague && westShore(s().location)) co_await cure();
        }
        if (s().health < 70) co_await heal();
    }

    Plan ensureMoney(int amount) {
        if (s().money < amount) co_await earn(amount + 40);
    }

    // ---- the quest ----

    Plan search(int building, int low, int high) {
        co_await enter(building);
        co_await walkInto(low, high);
        co_await key('s');
    }

    Plan riddle(int temple, std::string_view answer) {
        co_await enter(temple);
        co_await key('t');
        co_await line(answer);
    }

    Plan use(int slot) {
        co_await key('u');
        co_await raw(space);
        co_await line(std::to_string(slot));
    }

    Plan buyWeapon(std::size_t slot, int price) {
        if (s().hasWeapon(slot)) co_return;
        co_await ensureMoney(price + 60);
        co_await enter(place(14.5));
        co_await key('t');
        co_await raw(space);
        co_await raw(space);
        co_await line(std::to_string(slot - 1));
        co_await raw(space);     // the remark
        co_await raw(space);     // the welcome again
        co_await raw(space);     // the rest of the list
        co_await raw(enterKey);  // nothing more
    }

    Plan quest() {
        if (t().find("What is your name>") == std::string::npos) co_await startNewGame();
        if (!haveSave_) co_await save();
        if (!s().hasWeapon(2)) co_await search(place(9.5), 200, 218);
        if (!s().hasWeapon(3)) co_await search(place(8.6), 92, 120);
        co_await buyWeapon(4, 55);
        co_await buyWeapon(5, 99);
        if (s().money < 150 && !s().hasObject(6)) co_await earn(200);
        co_await save();
        if (!s().hasObject(2)) co_await riddle(place(13.5), "Lozor");
        if (!s().hasObject(1)) co_await riddle(place(2.5), "Salmaria");
        if (!s().hasObject(6)) co_await search(place(1.7), 155, 179);
        co_await save();
        if (!s().hasObject(8)) co_await search(place(18.6), 82, 120);
        if (!s().hasObject(10)) co_await search(place(20.7), 92, 110);
        if (!s().hasObject(11)) co_await search(place(27.5), 143, 161);
        if (!s().hasObject(9) || !s().hasObject(13)) co_await earn(900);
        if (!s().hasObject(3)) co_await riddle(place(29.5), "Elam Dirge");
        if (s().armour == armourClothing) co_await search(place(30.6), 78, 100);
        co_await save();
        if (!s().hasObject(7)) co_await search(place(31.6), 51, 86);
        co_await save();
        if (s().armour != armourChainMail) {
            // Past the lake there is no inn: Chain Mail makes every blow a scratch.
            co_await ensureMoney(450 + 650 + 19 + 99);
            co_await enter(place(42.5));
            co_await key('t');
            co_await raw(space);
            co_await raw(KeyValue::character('2'));
            co_await raw(space);  // the remark
            co_await raw(space);  // the armoury's welcome again
            co_await raw(KeyValue::character('3'));
        }
        if (!s().hasObject(14)) co_await search(place(41.6), 86, 107);
        co_await save();
        if (!s().hasObject(4)) co_await riddle(place(53.5), "Yelt Bram Tobor");
        co_await save();
        if (!s().hasObject(5)) co_await riddle(place(54.5), "Klleyn");
        if (!s().hasObject(12)) {
            if (s().health < 60) co_await heal();
            co_await walkOutdoorsTo(place(103));
            co_await walkInto(20, 130);
            co_await use(14);
            co_await raw(space);  // "You grab a shaft of light!"
        }
        if (!s().hasObject(9)) {
            co_await ensureMoney(650 + 19 + 99);
            co_await enter(place(43.5));
            co_await key('t');
            co_await raw(space);
            co_await key('y');
            co_await raw(space);
            co_await raw(space);
            co_await key('y');
            if (!s().hasObject(9)) throw Lost("no staff");
        }
        if (!s().hasObject(13)) {
            co_await ensureMoney(99 + 19);
            co_await enter(place(8.5));
            co_await key('t');
            co_await key('y');
        }
        if (s().health < 90) co_await heal();
        co_await save();
        // The ritual on the mountain top opens the gate to the Nether Realm.
        co_await walkOutdoorsTo(place(23));
        co_await walkInto(40, 130);
        co_await use(13);
        co_await use(7);
        co_await use(8);
        co_await use(9);
        if (s().location != place(110)) throw Lost("the gate did not open");
        while (s().location != place(115)) co_await press(right);
        co_await walkInto(270, 319);
        co_await use(10);
        // Under the castle: along the passages and up the stairs to the hall.
        for (const double stairs : {58.5, 61.5, 63.5}) {
            while (s().location != place(stairs)) co_await press(right);
            co_await key('c');
        }
        if (s().placeKind != finalFoeRoom) throw Lost("not in the hall");
        co_await use(12);
        co_await raw(space);  // Vaalgerold is dead
        co_await raw(KeyValue::character('y'));
        co_await raw(space);
        co_await raw(space);
    }

    Session session_;
    std::optional<Plan> plan_;
    coro::coroutine_handle<> waiting_;  // the step that pressed the last key
    std::optional<KeyValue> pending_;   // the key it pressed, for the game's read
    bool won_ = false;
    std::size_t keys_ = 0;
    int fights_ = 0, deathsAvoided_ = 0, deaths_ = 0, cures_ = 0;
    bool haveSave_ = false;
    bool healing_ = false;
    bool talkedToLeper_ = false;
};

std::string clock(double seconds) {
    char out[32];
    const long s = static_cast<long>(seconds);
    std::snprintf(out, sizeof out, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return out;
}

}  // namespace
}  // namespace rozed

namespace {

constexpr rozed::OptionSpec optionTable[] = {
    {"data", "DIR", "the game's data, copied into a scratch directory the game saves in (default .)"},
    {"seed", "N", "the random seed of the game (default 1)"},
    {"help", "", "print this help and exit"},
};
constexpr const char* usage = "usage: rozed-autoplay --data DIR --seed N\n";
constexpr std::string_view program = "rozed-autoplay";

int autoplay(const rozed::CommandLine& line) {
    const std::string data = line.value("data").value_or(".");
    std::uint64_t seed = 1;
    if (const auto v = line.value("seed")) {
        const auto n = rozed::parseWholeNumber(*v);
        if (!n) return rozed::usageError(program, usage, "--seed needs a whole number, not \"" + *v + "\"");
        seed = *n;
    }
    // Saved games go to a scratch copy of the data, so runs never meet; it
    // is gone when the run is, however it ends.
    const rozed::ScratchDirectory scratchDirectory("rozed-autoplay");
    if (!scratchDirectory.error().empty()) return rozed::complain(program, scratchDirectory.error());
    const std::filesystem::path& scratch = scratchDirectory.path();
    if (const std::string error = rozed::copyDataDirectory(data, scratch); !error.empty())
        return rozed::complain(program, error, 2);
    const auto started = std::chrono::steady_clock::now();
    bool won = false;
    std::string why;
    std::unique_ptr<rozed::Player> player;
    try {
        player = std::make_unique<rozed::Player>(scratch, seed);
        won = player->play();
    } catch (const rozed::Lost& lost) {
        why = lost.what();
    }
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s seed=%llu keys=%zu fights=%d deaths-avoided=%d deaths=%d cures=%d virtual=%s real=%.2fs%s%s\n",
                won ? "won" : "lost", static_cast<unsigned long long>(seed), player ? player->keys() : 0,
                player ? player->fights() : 0, player ? player->deathsAvoided() : 0, player ? player->deaths() : 0,
                player ? player->cures() : 0, rozed::clock(player ? player->virtualSeconds() : 0).c_str(), real,
                why.empty() ? "" : " why=", why.c_str());
    player.reset();
    return won ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const rozed::CommandLine line = rozed::parseCommandLine(optionTable, argc, argv);
    if (!line.error.empty()) return rozed::usageError(program, usage, line.error);
    if (line.has("help")) {
        std::cout << usage << "\nWins the game by its keys alone; exit status 0 only for a win.\n\n"
                  << rozed::optionsHelp(optionTable);
        return 0;
    }
    try {
        return autoplay(line);
    } catch (const std::exception& e) {
        return rozed::complain(program, e.what());
    }
}
