// SPDX-License-Identifier: MIT
#pragma once
// The one kind of failure the machine layer reports: a file that cannot be
// opened or ends early, a damaged picture, a value out of range. Before the
// game sets its failure trap such a failure ends the program with this message.
#include <stdexcept>
#include <string>

namespace rozed {

class MachineFailure : public std::runtime_error {
public:
    explicit MachineFailure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace rozed
