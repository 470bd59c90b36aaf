// SPDX-License-Identifier: MIT
#pragma once
// Key scripts for the headless driver: tokens split by white space, "#" starts
// a comment to the end of the line; "quoted text" types its characters (\" and
// \\ inside); {enter} {space} {backspace} {escape} {tab} {left} {right} {up}
// {down} {home} {end} {pageup} {pagedown} {insert} {delete} {f1}..{f10} are
// single keys; {scan=N} is the key without a character whose scan code is N;
// {right*12} repeats a key; {idle} is a poll that finds no key; any other
// token types its characters. {seed=N} is not a key: it gives the run's
// random seed, so a recording replays without --seed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/key.h"

namespace rozed {

struct KeyScript {
    std::vector<KeyValue> keys;         // an empty key is an idle poll
    std::optional<std::uint64_t> seed;  // from {seed=N}
    std::string error;                  // set when the script could not be read
};

KeyScript parseKeyScript(std::string_view script);

// The name a script gives a key ("enter", "right", "idle" for no key), if it has one.
std::optional<std::string_view> keyName(KeyValue key);

// The longest a script may run to, so a typo such as {right*99999999} is refused.
constexpr std::size_t maxScriptKeys = 5'000'000;
// The largest key file read: room for the longest script with its comments.
constexpr std::size_t maxKeyFileBytes = 64u << 20;

}  // namespace rozed
