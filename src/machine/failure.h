// SPDX-License-Identifier: MIT
#pragma once
// The one kind of failure the machine layer reports: a file that cannot be
// opened or ends early, a damaged picture, a value out of range. Before the
// game sets its failure trap such a failure ends the program with this message.
#include <stdexcept>
#include <string>
#include <string_view>

namespace rozed {

class MachineFailure : public std::runtime_error {
public:
    explicit MachineFailure(const std::string& message) : std::runtime_error(message) {}
};

// Every failure the machine throws reads "NAME: what went wrong", NAME the
// file or directory it is about as the game names it, or just what went
// wrong when it is about none.
[[noreturn]] inline void fail(std::string_view name, std::string_view what) {
    std::string message(name);
    if (!message.empty()) message += ": ";
    message += what;
    throw MachineFailure(message);
}

}  // namespace rozed
