// SPDX-License-Identifier: MIT
// The fight: turns of attack, flee, weapon or talk in the text window, each
// answered by the monster's blow, until the monster dies, the player gets
// away or the player's health falls below zero.
#include <array>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "encounters/encounters.h"
#include "game/commandKeys.h"
#include "shell/death.h"
#include "shell/shell.h"
#include "world/gameState.h"
#include "world/scene.h"

namespace rozed {

namespace {

struct Weapon {
    char key;
    int damage, spread;  // a hit is damage plus a draw below spread
};
// The weapon menu takes a key only while its slot holds the weapon's text.
// clang-format off
constexpr std::array<Weapon, 8> weapons = {{
    {'1', 1, 5}, {'2', 3, 5}, {'3', 6, 5}, {'4', 10, 5}, {'5', 14, 5}, {'6', 8, 2}, {'7', 12, 7}, {'8', 20, 12},
}};
// clang-format on

constexpr int fleeMargin = 7;  // a flee roll below this gets away

enum class Outcome { nextTurn, monsterStrikes, killed, fled };

Task<Outcome> attack(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    co_await m.playTone(50, 4);
    co_await flashBackground(m, 1);
    // The blunderbuss was once meant to explode now and then; as the rules
    // stand it never does, and so it never does here.
    // A loaded game may hold any damage and spread its ints hold: the blow
    // stops at the ends of an int rather than running past them.
    int hit = s.weaponDamage;
    addSaturating(hit, m.randomBelow(s.weaponSpread));
    addSaturating(s.monsterHealth, hit == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -hit);
    m.printText("You hit for ", false);
    m.printNumber(hit, true);
    co_await m.idlePause(3000);
    if (s.monsterHealth < 0) co_return Outcome::killed;
    m.printText("Your aggressor is still at large.", true);
    co_return Outcome::monsterStrikes;
}

Task<Outcome> flee(Game& g) {
    Machine& m = g.m;
    const int roll = m.randomBelow(5) + g.s.monsterStrength;
    if (roll < fleeMargin) {
        m.printText("", true);
        m.printText("You flee with your life.", true);
        m.printText("", true);
        co_await pressSpace(g);
        co_return Outcome::fled;
    }
    m.printText("Your attempt fails.", true);
    co_return Outcome::monsterStrikes;
}

Task<Outcome> chooseWeapon(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    for (std::size_t k = 1; k <= 7; k += 2) {
        m.printText(s.weaponSlots[k] + "   " + s.weaponSlots[k + 1], k < 7);
    }
    std::vector<Choice> held;
    for (std::size_t k = 1; k <= weapons.size(); ++k)
        if (s.hasWeapon(k)) addChoices(s.weaponSlots[k], held);
    for (;;) {
        const KeyValue key = co_await m.readKey(WaitKind::menu, held);
        for (std::size_t k = 1; k <= weapons.size(); ++k) {
            if (!key.isChar(weapons[k - 1].key) || !s.hasWeapon(k)) continue;
            s.weaponDamage = weapons[k - 1].damage;
            s.weaponSpread = weapons[k - 1].spread;
            co_return Outcome::monsterStrikes;
        }
    }
}

Task<Outcome> talk(Game& g) {
    Machine& m = g.m;
    m.printText("", true);
    m.printText(g.s.monsterSpeech, true);
    co_await m.idlePause(4000);
    m.printText("", true);
    if (g.s.monsterStrength == 0) g.s.plague = hasPlague;  // the leper's gift
    co_return Outcome::monsterStrikes;
}

// Gives false when the blow leaves the player below zero.
Task<bool> monsterStrikes(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    co_await m.playTone(37, 7);
    co_await flashBackground(m, 4);
    int blow = m.randomBelow(3) + s.monsterStrength;
    if (s.armour == armourLeather) blow = 3;
    else if (s.armour == armourChainMail) blow = 1;
    addSaturating(s.health, -blow);
    m.printText("Your aggressor batters you for ", false);
    m.printNumber(blow, true);
    co_return s.health >= 0;
}

Task<> killed(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    m.printText("Blood splatters your body as you make", true);
    m.printText("the final blow, killing it.", true);
    co_await m.playMusic("o3 l4 c c l2 a");
    s.entrySide = EntrySide::mid;
    const int found = m.randomBelow(40) + s.monsterStrength;
    m.printText("You find", false);
    m.printNumber(found, false);
    m.printText("Crown Gelds.", true);
    m.putImage(2, 90, s.fullImage, PutMode::invertedCopy);
    addSaturating(s.money, found);
    co_await pressSpace(g);
}

// The fight's command a key is, if any (game/commandKeys.h).
std::optional<Command> fightCommandOf(KeyValue key) {
    if (key.empty() || key.isScan()) return std::nullopt;
    for (const CommandKey& c : commandKeys)
        if (c.group == "fight" && isKeyOf(c, key.text()[0])) return c.command;
    return std::nullopt;
}

Task<Outcome> turn(Game& g, Command command) {
    switch (command) {
        case Command::attack: co_return co_await attack(g);
        case Command::flee: co_return co_await flee(g);
        case Command::weapon: co_return co_await chooseWeapon(g);
        default: co_return co_await talk(g);
    }
}

}  // namespace

Task<Next> fightMonster(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    m.printText("", true);
    m.printText("You are attacked.", true);
    m.printText("", true);
    for (;;) {
        m.printText("Your health is ", false);
        m.printNumber(s.health, true);
        static constexpr std::string_view menuLine = "[A]ttack  [F]lee  [W]eapon  [T]alk";
        m.printText(menuLine, true);
        std::vector<Choice> choices;
        addChoices(menuLine, choices);
        Outcome outcome = Outcome::nextTurn;
        while (outcome == Outcome::nextTurn) {
            const KeyValue key = co_await m.readKey(WaitKind::menu, choices);
            const std::optional<Command> command = fightCommandOf(key);
            if (command) outcome = co_await turn(g, *command);
        }
        if (outcome == Outcome::killed) {
            co_await killed(g);
            co_return Next{drawPlace};
        }
        if (outcome == Outcome::fled) {
            s.entrySide = EntrySide::mid;
            co_return Next{drawPlace};
        }
        const bool standing = co_await monsterStrikes(g);
        if (!standing) co_return Next{deathSequence};
    }
}

}  // namespace rozed
