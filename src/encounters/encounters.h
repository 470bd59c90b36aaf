// SPDX-License-Identifier: MIT
#pragma once
// Monsters met in the open country, and the fight that follows every meeting.
#include <array>
#include <string_view>

#include "game/game.h"

namespace rozed {

struct MonsterKind {
    std::string_view name;
    std::string_view spriteWalkingLeft;   // drawn when the player last stepped left
    std::string_view spriteWalkingRight;  // the "2" file, when he stepped right
    std::string_view portrait;
    int health, strength;
    std::string_view speech;
};

// By the kind draw 0..7; a draw of 0 is drawn again.
const MonsterKind& monsterOfDraw(int draw);
// The guardian of the Nether Realm, met there unless the player holds the shroud.
extern const MonsterKind netherSpirit;

// The outdoor places with a door, and the desert's heart: never a monster there.
bool isSafePlace(int location);

Task<Next> fightMonster(Game& g);

}  // namespace rozed
