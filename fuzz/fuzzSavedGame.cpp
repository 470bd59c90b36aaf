// SPDX-License-Identifier: MIT
// Saved games of any bytes, loaded by the game itself: refused with
// "load failed..." or loaded, and either way the game holds what it can.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../tests/scratchDirectory.h"
#include "game/game.h"
#include "headlessHost.h"
#include "shell/saves.h"
#include "world/gameState.h"
#include "world/placeTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path& dir = rozed::fuzzScratch("rozed-fuzz-saved-game");
    // The first byte splits the input into the .sav and the .obj file.
    const std::size_t split = size ? std::min<std::size_t>(data[0] * size / 256 + 1, size) : 0;
    std::ofstream(dir / "game1.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(data) + (size ? 1 : 0),
               static_cast<std::streamsize>(split - (size ? 1 : 0)));
    std::ofstream(dir / "game1.obj", std::ios::binary)
        .write(reinterpret_cast<const char*>(data) + split, static_cast<std::streamsize>(size - split));
    rozed::HeadlessHost host({rozed::KeyValue::character('1'), rozed::KeyValue::character('\r')});
    host.keepSoundLog(false);
    rozed::Machine machine(host);
    machine.setFilePlaces({dir, dir});
    auto game = std::make_unique<rozed::Game>(machine);
    // With no pictures here, a load that worked fails at the drawing, after the trap.
    (void)rozed::playToEnd(*game, {rozed::loadGame}, host);
    // Texts load as they stand, but never longer than an item may be; the
    // place is always one the table has a row for.
    const rozed::GameState& s = game->s;
    for (const std::string& text : {s.playerName, s.armour, s.boatSide})
        if (text.size() > 255) std::abort();
    for (const std::string& slot : s.objectSlots.items)
        if (slot.size() > 255) std::abort();
    for (const std::string& slot : s.weaponSlots.items)
        if (slot.size() > 255) std::abort();
    if (!rozed::findPlaceRow(s.location)) std::abort();
    return 0;
}
