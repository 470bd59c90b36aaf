// SPDX-License-Identifier: MIT
#pragma once
// The command keys: one table of every key the main loop dispatches and a
// fight takes, with what each is called and what it does. The game reads
// its commands from it (game/mainLoop.cpp, encounters/combat.cpp), and
// the hosts offer it to a player without a keyboard: the desktop
// controller's command keys, and the page's on-screen keys, its gamepad
// and its Keys panel (assetc writes it into figures.js). It includes
// nothing of the game, so the tools can include it.
#include <array>
#include <string_view>

namespace rozed {

enum class Command : unsigned char {
    enterDoor,
    climbStairs,
    descendStairs,
    talk,
    search,
    inventory,
    use,
    load,
    save,
    attack,
    flee,
    weapon,
    talkToMonster,
};

struct CommandKey {
    char key;                // the character the game reads; a letter is taken in either case
    Command command;         // what the game does with it
    std::string_view word;   // what the key is called beside its letter
    std::string_view group;  // "command" in play, "fight" in a fight
    std::string_view help;   // what it does, for the page's Keys panel
};

// clang-format off
inline constexpr std::array<CommandKey, 13> commandKeys = {{
    {'e', Command::enterDoor,     "Enter",     "command", "enter or leave a building through its door"},
    {'c', Command::climbStairs,   "Climb",     "command", "climb stairs"},
    {'d', Command::descendStairs, "Descend",   "command", "descend stairs"},
    {'t', Command::talk,          "Talk",      "command", "talk"},
    {'s', Command::search,        "Search",    "command", "search where you stand"},
    {'i', Command::inventory,     "Inventory", "command", "what you carry"},
    {'u', Command::use,           "Use",       "command", "use an object"},
    {'1', Command::load,          "Load",      "command", "load a saved game"},
    {'2', Command::save,          "Save",      "command", "save the game (outdoors only)"},
    {'a', Command::attack,        "Attack",    "fight",   "attack"},
    {'f', Command::flee,          "Flee",      "fight",   "flee"},
    {'w', Command::weapon,        "Weapon",    "fight",   "choose a weapon"},
    {'t', Command::talkToMonster, "Talk",      "fight",   "talk to the monster"},
}};
// clang-format on

// Whether the character `c` is the command key `k`: its own character or,
// for a letter, the capital.
constexpr bool isKeyOf(const CommandKey& k, char c) {
    return c == k.key || (k.key >= 'a' && k.key <= 'z' && c == k.key - 'a' + 'A');
}

}  // namespace rozed
