// SPDX-License-Identifier: MIT
#pragma once
// The game's command keys as the hosts offer them to a player without a
// keyboard: the desktop controller's command keys, and the page's on-screen
// keys, its gamepad and its Keys panel (assetc writes them into figures.js).
// One table, so a command added to the game is added here once.
#include <array>

namespace rozed {

struct CommandKey {
    char key;           // the character the game reads
    const char* word;   // what the key is called beside its letter
    const char* group;  // "command" in play, "fight" in a fight
    const char* help;   // what it does, for the page's Keys panel
};

// clang-format off
inline constexpr std::array<CommandKey, 13> commandKeys = {{
    {'e', "Enter",     "command", "enter or leave a building through its door"},
    {'c', "Climb",     "command", "climb stairs"},
    {'d', "Descend",   "command", "descend stairs"},
    {'t', "Talk",      "command", "talk"},
    {'s', "Search",    "command", "search where you stand"},
    {'i', "Inventory", "command", "what you carry"},
    {'u', "Use",       "command", "use an object"},
    {'1', "Load",      "command", "load a saved game"},
    {'2', "Save",      "command", "save the game (outdoors only)"},
    {'a', "Attack",    "fight",   "attack"},
    {'f', "Flee",      "fight",   "flee"},
    {'w', "Weapon",    "fight",   "choose a weapon"},
    {'t', "Talk",      "fight",   "talk to the monster"},
}};
// clang-format on

}  // namespace rozed
