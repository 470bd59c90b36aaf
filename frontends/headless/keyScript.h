#pragma once
// Key scripts for the headless driver: tokens split by white space, "#" starts
// a comment to the end of the line; "quoted text" types its characters (\" and
// \\ inside); {enter} {space} {backspace} {escape} {tab} {left} {right} {up}
// {down} {f1}..{f10} are single keys; {right*12} repeats a key; {idle} is a
// poll that finds no key; any other token types its characters.
#include <string>
#include <string_view>
#include <vector>

#include "display/key.h"

namespace rozed {

struct KeyScript {
    std::vector<KeyValue> keys;  // an empty key is an idle poll
    std::string error;           // set when the script could not be read
};

KeyScript parseKeyScript(std::string_view script);

// The longest a script may run to, so a typo such as {right*99999999} is refused.
constexpr std::size_t maxScriptKeys = 5'000'000;

}  // namespace rozed
