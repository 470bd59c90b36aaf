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
    // Reached only by a value cast from outside the three enumerators, which then reads as the
    // left edge.
    return "left";
}

// The divisor is a double so the tenth survives: 205 gives 20.5, where integer division would give
// 20.
std::string placeText(int location) { return plainNumber(location / 10.0); }

Slots<std::string, 14> blankObjectSlots() {
    Slots<std::string, 14> slots;
    // k starts at 1 because operator[] subtracts 1 before at().
    for (std::size_t k = 1; k <= slots.size(); ++k) slots[k] = objectBlank(k);
    return slots;
}

Slots<std::string, 8> startWeaponSlots() {
    Slots<std::string, 8> slots;
    for (std::size_t k = 1; k <= slots.size(); ++k) slots[k] = weaponBlank;
    // Must follow the loop, which blanks slot 1 too.
    slots[1] = weaponTexts[0];
    return slots;
}

}  // namespace rozed
