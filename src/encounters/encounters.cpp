// SPDX-License-Identifier: MIT
#include "encounters/encounters.h"

#include <algorithm>

#include "game/commands.h"
#include "world/gameState.h"

namespace rozed {

namespace {

constexpr std::array<MonsterKind, 4> kinds = {{
    {"snar", "snar.dat", "snar2.dat", "sn.scr", 30, 3, "Grrrshhh!!!!!!"},
    {"thief", "thief.dat", "thief2.dat", "thief.scr", 20, 4, "Your money is mine!"},
    {"leper", "leper.dat", "leper2.dat", "leper.scr", 4, 0, "My body is weak, spare me."},
    {"kwawer", "kwawer.dat", "kwawer2.dat", "kwrawer.scr", 50, 8, "This land is ours."},
}};

constexpr std::array<int, 31> safePlaces = {1,  3,  8,  9,  10, 15, 19, 20, 28, 33, 34,  35,  36,  37,  58, 60,
                                            66, 69, 70, 71, 76, 77, 78, 79, 80, 87, 100, 101, 102, 103, 104};

constexpr int chanceDraw = 44;  // one check in 44 brings a monster
constexpr int kindDraw = 8;

bool inNetherRealm(int location) { return location >= place(110) && location <= place(115); }

}  // namespace

const MonsterKind netherSpirit{"spirit", "", "", "spirit.scr", 9999, 9999, "Goodbye intruder."};

const MonsterKind& monsterOfDraw(int draw) {
    // 1, 2 snar; 3, 4 thief; 5, 6 leper; 7 kwawer.
    return kinds[static_cast<std::size_t>(std::clamp((draw - 1) / 2, 0, 3))];
}

bool isSafePlace(int location) {
    return location % placeStep == 0 &&
           std::find(safePlaces.begin(), safePlaces.end(), location / placeStep) != safePlaces.end();
}

Task<std::optional<Next>> encounterCheck(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    if (s.playerX < 40 || s.playerX > 280) co_return std::nullopt;
    if (s.placeKind >= 1 && s.placeKind < finalFoeRoom) co_return std::nullopt;  // in a building
    if (isSafePlace(s.location)) co_return std::nullopt;
    // The desert has no monsters. The Nether Realm has its guardian, whom
    // the Shroud of Damned keeps away.
    const bool nether = inNetherRealm(s.location);
    if (s.location > place(97) && !nether) co_return std::nullopt;
    if (nether && s.hasObject(11)) co_return std::nullopt;
    s.encounterRoll = m.randomBelow(chanceDraw);
    if (s.encounterRoll != 1) co_return std::nullopt;
    do {
        s.encounterRoll = m.randomBelow(kindDraw);
    } while (s.encounterRoll == 0);

    const MonsterKind& monster = nether ? netherSpirit : monsterOfDraw(s.encounterRoll);
    if (nether) {
        s.walkDir = walkedUnseen;  // the spirit has no sprite beside the player
    } else if (s.walkDir == walkedLeft) {
        if (monster.name == "kwawer") s.walkDir = walkedLeftFarOff;  // the kwawer stands further off
        m.loadPicture(monster.spriteWalkingLeft, s.monsterImage);
    } else if (s.walkDir == walkedRight) {
        m.loadPicture(monster.spriteWalkingRight, s.monsterImage);
    }
    m.loadPicture(monster.portrait, s.fullImage);
    s.monsterHealth = monster.health;
    s.monsterStrength = monster.strength;
    s.monsterSpeech = monster.speech;

    co_await m.playTone(50, 7);
    co_await m.playTone(45, 14);
    co_await m.playTone(38, 24);
    m.putImage(2, 90, s.fullImage, PutMode::copy);
    // Beside the player, on the side he came from. With no step taken yet (or
    // the spirit) no sprite is drawn; a walkDir left at walkedLeftFarOff draws whatever
    // sprite was loaded last.
    int x = -1;
    switch (s.walkDir) {
        case walkedLeftFarOff: x = s.playerX - 30; break;
        case walkedLeft: x = s.playerX - 7; break;
        case walkedRight: x = s.playerX + 12; break;
        default: break;
    }
    if (x >= 0) m.putImage(x, 53, s.monsterImage, PutMode::orMode);
    co_return Next{fightMonster};
}

}  // namespace rozed
