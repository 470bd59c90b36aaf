// SPDX-License-Identifier: MIT
#pragma once
// The names of a saved game's files: the pair "game7.sav" (the hero) and
// "game7.obj" (the objects) for the game number "7". Spelled here only: the
// build reads these three lines (cmake/savedGameFiles.cmake) for what it
// installs and packs, and for the web page's constant.
#include <string>
#include <string_view>

namespace rozed {

constexpr std::string_view savedGamePrefix = "game";
constexpr std::string_view savedGameHeroExtension = ".sav";
constexpr std::string_view savedGameObjectExtension = ".obj";

struct SavedGameFiles {
    std::string hero, objects;
};

// The pair's names for a game number. The number is what the player typed;
// whether it makes a safe file name is the machine's to check.
inline SavedGameFiles savedGameFiles(std::string_view number) {
    const std::string stem = std::string(savedGamePrefix) + std::string(number);
    return {stem + std::string(savedGameHeroExtension), stem + std::string(savedGameObjectExtension)};
}

// A file of the kind a pair holds: the machine keeps these in the saves directory.
inline bool isSavedGameFile(std::string_view name) {
    return name.ends_with(savedGameHeroExtension) || name.ends_with(savedGameObjectExtension);
}

}  // namespace rozed
