// SPDX-License-Identifier: MIT
#pragma once
// The command line of our programs: a table of the options each one takes,
// read as "--name VALUE" or "--name=VALUE". A mistake comes back as a
// sentence for the user; the program prints it with its usage and exits 2.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rozed {

struct OptionSpec {
    std::string_view name;       // without the leading "--"
    std::string_view valueName;  // empty for a flag, else what the value is ("DIR", "FILE")
    std::string_view help;       // one line for --help
    char shortName = 0;          // a flag may also be "-x"
};

struct ParsedOption {
    std::string_view name;
    std::string value;  // empty for a flag
};

struct CommandLine {
    std::vector<ParsedOption> options;  // in the order given; a later one wins
    std::string error;                  // set when the line could not be read

    bool has(std::string_view name) const;
    // The last value given for `name`, if any.
    std::optional<std::string> value(std::string_view name) const;
};

CommandLine parseCommandLine(std::span<const OptionSpec> specs, int argc, const char* const* argv);

// The options' lines of a usage text: "  --name VALUE   help".
std::string optionsHelp(std::span<const OptionSpec> specs);

// Says what is wrong with the command line, then the usage, on stderr; returns 2, the exit status for it.
int usageError(std::string_view program, std::string_view usage, const std::string& what);

// A whole number of digits only (no sign, blank or suffix) that fits 64 bits.
std::optional<std::uint64_t> parseWholeNumber(std::string_view text);

}  // namespace rozed
