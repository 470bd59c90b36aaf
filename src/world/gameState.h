// SPDX-License-Identifier: MIT
#pragma once
// All that the game knows about the player and the world: one record that
// lives for the whole run, read and written directly by every part of the game.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "machine/key.h"
#include "world/conversation.h"

namespace rozed {

// Slots numbered from 1, as the game counts them.
template <class T, std::size_t N>
struct Slots {
    std::array<T, N> items{};
    T& operator[](std::size_t k) { return items.at(k - 1); }
    const T& operator[](std::size_t k) const { return items.at(k - 1); }
    static constexpr std::size_t size() { return N; }
};

enum class EntrySide : std::uint8_t { left, right, mid };
std::string_view entrySideName(EntrySide side);

// Place numbers in tenths: 19 is 190, 20.5 is 205, 55.1 is 551. Walking off
// an edge changes a place by exactly one whole number.
constexpr int place(double number) { return static_cast<int>(number * 10 + (number < 0 ? -0.5 : 0.5)); }
constexpr int placeStep = 10;
std::string placeText(int location);  // "19", "20.5"

// The inventory texts. Having an item means its slot holds exactly its text,
// trailing blanks included; a slot otherwise holds its blank text.
// clang-format off
constexpr std::array<std::string_view, 14> objectTexts = {
    "1>Rune of Oblivion ",  "2>Rune of Winter    ", "3>Rune of 9 Hells  ", "4>Rune of Pain      ",
    "5>Rune of the Abyss",  "6>Astral Compass    ", "7>Book of Nhurgle  ", "8>Box of Mystic Sand",
    "9>Staff of Void    ",  "10>Shadow Key       ", "11>Shroud of Damned", "12>Shaft of Light  ",
    "13>Mountain Gear   ",  "14>Orb of Flight    ",
};
// clang-format on
// Odd slots are 19 blanks wide, even slots 20 (slot 12's text is 19 long
// though its blank text has 20: the rule is by slot number).
constexpr std::string_view objectBlank(std::size_t slot) {
    return slot % 2 == 1 ? std::string_view("                   ") : std::string_view("                    ");
}
constexpr std::array<std::string_view, 8> weaponTexts = {
    "1>Hands         ", "2>Dagger        ", "3>Flesh Hook    ", "4>Axe           ",
    "5>Hktachi Blade ", "6>Bow           ", "7>Crossbow      ", "8>Blunderbuss   ",
};
constexpr std::string_view weaponBlank = "                ";

constexpr std::string_view armourClothing = "Clothing";
constexpr std::string_view armourLeather = "leather armour";
constexpr std::string_view armourChainMail = "Chain Mail";

constexpr int placeKindLoading = 999;  // from the menu's load choice until the loaded place is drawn

// Image buffers: fixed byte blocks, never resized.
constexpr std::size_t scratchImageBytes = 484;
constexpr std::size_t fullImageBytes = 4004;
constexpr std::size_t monsterImageBytes = 244;
constexpr std::size_t playerFrameBytes = 204;
constexpr std::size_t skyImageBytes = 5204;
constexpr std::size_t groundImageBytes = 3004;
constexpr std::size_t symbolImageBytes = 804;

// The values of the state's flags, named once. The texts are also what a
// saved game holds, byte for byte.
constexpr std::string_view hasPlague = "plague";   // plague: the player has it
constexpr std::string_view boatAcross = "across";  // boatSide: the boat is on the far shore
constexpr std::string_view loadChosen = "load";    // loadFlag: the menu's load choice is under way
constexpr int spokenState = 5;    // bossState: the final foe has spoken; the next poll of the main loop is his blow
constexpr int finalFoeRoom = 19;  // placeKind: the final foe's hall (rooms before it are buildings)
constexpr int onMountainTop = 1;  // mountainFlag
// walkDir: the side the player last stepped to, where a monster that meets him stands.
constexpr int notWalked = 0;         // no step yet: no sprite is drawn
constexpr int walkedRight = 1;       // beside him on the right
constexpr int walkedLeft = 2;        // beside him on the left
constexpr int walkedLeftFarOff = 3;  // on the left, further off (the kwawer)
constexpr int walkedUnseen = 4;      // the Nether Realm's spirit: no sprite

// Money and health hold every whole number their int can. A change that
// would carry one past either end of that range stops at the end, so the
// game never holds a value that its own saved games could not.
constexpr void addSaturating(int& value, int change) {
    const long long sum = static_cast<long long>(value) + change;
    constexpr long long low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    value = static_cast<int>(sum < low ? low : sum > high ? high : sum);
}

// Every slot holding its blank text, and the hands in weapon slot 1.
Slots<std::string, 14> blankObjectSlots();
Slots<std::string, 8> startWeaponSlots();

// The part of the state a new game starts afresh: each field's initialiser
// is its start value, the one place it is written.
// clang-format off
struct PlayState {
    // Player
    std::string playerName;
    int health = 99;
    int money = 12;                          // Crown Gelds
    std::string armour{armourClothing};
    std::string plague;                      // hasPlague while the player has it; not saved
    Slots<std::string, 14> objectSlots = blankObjectSlots();
    Slots<std::string, 8> weaponSlots = startWeaponSlots();
    int weaponDamage = 0;                    // of the weapon last chosen in a fight
    int weaponSpread = 0;                    // width of its random part

    // Position
    int location = place(19);                // in tenths
    EntrySide entrySide = EntrySide::left;   // where the player appears when the place is next drawn
    int playerX = 0;
    int playerY = 0;
    int walkDir = notWalked;                 // walkedRight, walkedLeft, ...: where a monster comes

    // Place flags, renewed by every drawing of a place
    int placeKind = 0;                       // 0 outdoors, else the line-drawn room
    int waterKind = 0;                       // 1 lake left, 2 water right, 3 lake band
    int skyKind = 0;                         // 1 sun, 2 stars and moon
    int bossState = 0;                       // spokenState once the final foe has spoken
    int mountainFlag = 0;                    // onMountainTop on the mountain top

    // Story progress
    std::string boatSide;                    // boatAcross after the crossing
    int bookRecited = 0, sandSpilled = 0, staffGlowed = 0;  // the ritual; not saved

    // Control
    std::string loadFlag;                    // loadChosen from the menu's load choice
    int talkBase = 0, priestNumber = 0, shopKind = 0;
    int monsterHealth = 0, monsterStrength = 0;
    std::string monsterSpeech;
    int encounterRoll = 0;

    // Scratch
    int scratchX = 0, scratchY = 0;          // position of the next scene picture
    KeyValue key;                            // last key read by the key waits
    std::string menuKey;                     // last key or answer read by menus
};
// clang-format on

struct GameState : PlayState {
    // Filled once at start-up and kept by a new game: the conversation table
    // and the image buffers.
    std::vector<std::string> talkLines = std::vector<std::string>(talkEntryCount());
    std::array<std::uint8_t, scratchImageBytes> scratchImage{};
    std::array<std::uint8_t, fullImageBytes> fullImage{};
    std::array<std::uint8_t, monsterImageBytes> monsterImage{};
    std::array<std::array<std::uint8_t, playerFrameBytes>, 6> playerFrames{};
    std::array<std::uint8_t, skyImageBytes> skyImage{};
    std::array<std::uint8_t, groundImageBytes> groundImage{};
    std::array<std::uint8_t, symbolImageBytes> heartImage{};
    std::array<std::uint8_t, symbolImageBytes> moneyImage{};

    // Every field of the play to its start value.
    void startValues() { static_cast<PlayState&>(*this) = PlayState{}; }
    bool hasObject(std::size_t slot) const { return objectSlots[slot] == objectTexts[slot - 1]; }
    bool hasWeapon(std::size_t slot) const { return weaponSlots[slot] == weaponTexts[slot - 1]; }
};

}  // namespace rozed
