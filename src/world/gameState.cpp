// SPDX-License-Identifier: MIT
#include "world/gameState.h"

#include "machine/items.h"

namespace rozed {

std::string_view entrySideName(EntrySide side) {
    switch (side) {
        case EntrySide::left: return "left";
        case EntrySide::right: return "right";
        case EntrySide::mid: return "mid";
    }
    return "left";
}

std::string placeText(int location) { return plainNumber(location / 10.0); }

void GameState::startValues() {
    playerName.clear();
    health = 99;
    money = 12;
    armour = armourClothing;
    plague.clear();
    for (std::size_t k = 1; k <= objectSlots.size(); ++k) objectSlots[k] = objectBlank(k);
    for (std::size_t k = 1; k <= weaponSlots.size(); ++k) weaponSlots[k] = weaponBlank;
    weaponSlots[1] = weaponTexts[0];
    weaponDamage = weaponSpread = 0;
    location = place(19);
    entrySide = EntrySide::left;
    playerX = playerY = walkDir = 0;
    placeKind = waterKind = skyKind = bossState = mountainFlag = 0;
    boatSide.clear();
    bookRecited = sandSpilled = staffGlowed = 0;
    loadFlag.clear();
    talkBase = priestNumber = shopKind = 0;
    monsterHealth = monsterStrength = 0;
    monsterSpeech.clear();
    encounterRoll = 0;
    scratchX = scratchY = 0;
    key = {};
    menuKey.clear();
}

}  // namespace rozed
