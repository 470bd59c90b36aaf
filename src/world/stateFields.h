// SPDX-License-Identifier: MIT
#pragma once
// Every field of the game's state, named once: the state dump shows them in
// this table's order, a saved game holds those the table gives a record and
// a position in it, and the tests compare states field by field through it.
// A new field of GameState gets its row here.
#include <string>
#include <string_view>
#include <type_traits>

#include "world/gameState.h"

namespace rozed {

// The record of a saved game that holds a field: gameN.sav or gameN.obj.
enum class SavedIn : std::uint8_t { none, gameRecord, objectRecord };

// What a load takes in a field: it refuses only what the game cannot hold.
enum class Allowed : std::uint8_t {
    anyText,      // any text the record holds, a slot's too: the rules compare them where they use them
    anyWhole,     // any whole number the field's int holds
    tableNumber,  // the place: a number (in tenths in the state) that names a row of the place table
};

struct FieldInfo {
    std::string_view name;
    SavedIn savedIn = SavedIn::none;
    int position = 0;  // in its record, from 1; a field of slots takes one place for each slot
    Allowed allowed = Allowed::anyText;
    constexpr bool saved() const { return savedIn != SavedIn::none; }
};

// visit(info, field of each state...) for every field of the states, in order.
template <class Visit, class... States>
void forEachField(Visit&& visit, States&... s) {
    using enum SavedIn;
    using enum Allowed;
    // clang-format off
    visit(FieldInfo{"playerName",      gameRecord,   4, anyText},      s.playerName...);
    visit(FieldInfo{"health",          gameRecord,   2, anyWhole},     s.health...);
    visit(FieldInfo{"money",           gameRecord,   3, anyWhole},     s.money...);
    visit(FieldInfo{"armour",          gameRecord,   5, anyText},      s.armour...);
    visit(FieldInfo{"plague"},                                         s.plague...);
    visit(FieldInfo{"objectSlots",     objectRecord, 1, anyText},      s.objectSlots...);
    visit(FieldInfo{"weaponSlots",     gameRecord,   6, anyText},      s.weaponSlots...);
    visit(FieldInfo{"weaponDamage",    gameRecord,   8, anyWhole},     s.weaponDamage...);
    visit(FieldInfo{"weaponSpread",    gameRecord,   9, anyWhole},     s.weaponSpread...);
    visit(FieldInfo{"location",        gameRecord,   1, tableNumber},  s.location...);
    visit(FieldInfo{"entrySide"},                                      s.entrySide...);
    visit(FieldInfo{"playerX"},                                        s.playerX...);
    visit(FieldInfo{"playerY"},                                        s.playerY...);
    visit(FieldInfo{"walkDir"},                                        s.walkDir...);
    visit(FieldInfo{"placeKind"},                                      s.placeKind...);
    visit(FieldInfo{"waterKind"},                                      s.waterKind...);
    visit(FieldInfo{"skyKind"},                                        s.skyKind...);
    visit(FieldInfo{"bossState"},                                      s.bossState...);
    visit(FieldInfo{"mountainFlag"},                                   s.mountainFlag...);
    visit(FieldInfo{"boatSide",        gameRecord,   7, anyText},      s.boatSide...);
    visit(FieldInfo{"bookRecited"},                                    s.bookRecited...);
    visit(FieldInfo{"sandSpilled"},                                    s.sandSpilled...);
    visit(FieldInfo{"staffGlowed"},                                    s.staffGlowed...);
    visit(FieldInfo{"loadFlag"},                                       s.loadFlag...);
    visit(FieldInfo{"talkLines"},                                      s.talkLines...);
    visit(FieldInfo{"talkBase"},                                       s.talkBase...);
    visit(FieldInfo{"priestNumber"},                                   s.priestNumber...);
    visit(FieldInfo{"shopKind"},                                       s.shopKind...);
    visit(FieldInfo{"monsterHealth"},                                  s.monsterHealth...);
    visit(FieldInfo{"monsterStrength"},                                s.monsterStrength...);
    visit(FieldInfo{"monsterSpeech"},                                  s.monsterSpeech...);
    visit(FieldInfo{"encounterRoll"},                                  s.encounterRoll...);
    visit(FieldInfo{"scratchX"},                                       s.scratchX...);
    visit(FieldInfo{"scratchY"},                                       s.scratchY...);
    visit(FieldInfo{"key"},                                            s.key...);
    visit(FieldInfo{"menuKey"},                                        s.menuKey...);
    visit(FieldInfo{"scratchImage"},                                   s.scratchImage...);
    visit(FieldInfo{"fullImage"},                                      s.fullImage...);
    visit(FieldInfo{"monsterImage"},                                   s.monsterImage...);
    visit(FieldInfo{"playerFrames"},                                   s.playerFrames...);
    visit(FieldInfo{"skyImage"},                                       s.skyImage...);
    visit(FieldInfo{"groundImage"},                                    s.groundImage...);
    visit(FieldInfo{"heartImage"},                                     s.heartImage...);
    visit(FieldInfo{"moneyImage"},                                     s.moneyImage...);
    // clang-format on
}

// The kinds of field a saved game can hold: whole numbers, texts, slots of texts.
template <class T>
struct SavedKind : std::bool_constant<std::is_same_v<T, int> || std::is_same_v<T, std::string>> {};
template <std::size_t N>
struct SavedKind<Slots<std::string, N>> : std::true_type {};

// visit(info, field...) for the fields one record of a saved game holds, in
// the record's order.
template <class Visit, class... States>
void forEachSavedField(SavedIn record, Visit&& visit, States&... s) {
    for (int position = 1;; ++position) {
        bool found = false;
        forEachField(
            [&](const FieldInfo& info, auto&... field) {
                if constexpr ((SavedKind<std::remove_cvref_t<decltype(field)>>::value && ...)) {
                    if (info.savedIn != record || info.position != position) return;
                    found = true;
                    visit(info, field...);
                }
            },
            s...);
        if (!found) return;
    }
}

}  // namespace rozed
