// SPDX-License-Identifier: MIT
#pragma once
// Key scripts for the headless driver: tokens split by white space, "#" starts
// a comment to the end of the line; "quoted text" types its characters (\" and
// \\ inside); {enter} {space} {backspace} {escape} {tab} {left} {right} {up}
// {down} {home} {end} {pageup} {pagedown} {insert} {delete} {f1}..{f10} are
// single keys; {scan=N} is the key without a character whose scan code is N;
// {right*12} repeats a key; {idle} is a poll that finds no key; any other
// token types its characters. {seed=N} is not a key: it gives the run's
// random seed, so a recording replays without --seed. Nor is
// {saved-game=N sav=CRC obj=CRC sav-bytes=B64 obj-bytes=B64}: a recording
// carries with it a saved game the run loaded (its number, the CRC-32 of
// gameN.sav and gameN.obj in hexadecimal, and both files' bytes in base64),
// so that a replay puts the pair in place before it starts. Recordings made
// before the bytes were carried name the pair by its CRCs alone, and the
// replay checks that its saves directory has it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/key.h"

namespace rozed {

// A saved game a recorded run loaded, and which it had not written itself.
struct SavedGameNeed {
    std::string number;  // what the player typed: the files are game<number>.sav and .obj
    std::uint32_t savCrc = 0, objCrc = 0;
    // The files themselves, when the recording carries them.
    bool carried = false;
    std::string savBytes, objBytes;
    bool operator==(const SavedGameNeed&) const = default;
};

struct KeyScript {
    std::vector<KeyValue> keys;             // an empty key is an idle poll
    std::optional<std::uint64_t> seed;      // from {seed=N}
    std::vector<SavedGameNeed> savedGames;  // from {saved-game=...}, in the order loaded
    std::string error;                      // set when the script could not be read
};

KeyScript parseKeyScript(std::string_view script);

// The {saved-game=...} token for a need, with the bytes when it carries
// them. A number that holds characters other than letters, digits, '.', '-'
// and '_' has them as %XX.
std::string savedGameToken(const SavedGameNeed& need);

// The name a script gives a key ("enter", "right", "idle" for no key), if it has one.
std::optional<std::string_view> keyName(KeyValue key);

// A recording's first line: this, then the program and its version that made it.
constexpr std::string_view recordingHeaderStart = "# A game of Rozed Evoruzod recorded by ";

// Why a replay of `script` by version `ours` may not go as the recorded
// game went, one sentence each (to follow "the recording FILE "): it was
// made by another version, or it was cut short (a recorder ends its file
// with a whole line; a crash, or a copy cut off, leaves the last line
// open). None for a whole recording of this version, nor for a script
// that is no recording (no header), however it ends.
std::vector<std::string> recordingDoubts(std::string_view script, std::string_view ours);

// The longest a script may run to, so a typo such as {right*99999999} is refused.
constexpr std::size_t maxScriptKeys = 5'000'000;
// The largest key file read: room for the longest script with its comments.
constexpr std::size_t maxKeyFileBytes = 64u << 20;

}  // namespace rozed
