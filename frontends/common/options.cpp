// SPDX-License-Identifier: MIT
#include "options.h"

#include <algorithm>
#include <iostream>
#include <limits>

namespace rozed {

// Matches the arguments against a program's option table, and gives back either the parsed options
// or an error sentence with no options. Parsed names are views of the table's names, not of the
// arguments, so the text behind the table must outlive the CommandLine. The same table feeds
// optionsHelp, which keeps the help in step with what is accepted.
bool CommandLine::has(std::string_view name) const {
    return std::any_of(options.begin(), options.end(), [&](const ParsedOption& o) { return o.name == name; });
}

std::optional<std::string> CommandLine::value(std::string_view name) const {
    // Searched from the end, so "--seed 1 --seed 2" gives "2". A flag that was given yields an
    // empty string, not nullopt.
    for (auto o = options.rbegin(); o != options.rend(); ++o)
        if (o->name == name) return o->value;
    return std::nullopt;
}

CommandLine parseCommandLine(std::span<const OptionSpec> specs, int argc, const char* const* argv) {
    CommandLine out;
    auto fail = [&](std::string message) {
        out.options.clear();
        out.error = std::move(message);
        return out;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A short name works for flags alone. One that matches no flag falls through and is
        // refused as an unexpected argument.
        if (arg.size() == 2 && arg[0] == '-' && arg[1] != '-') {
            const auto spec = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) {
                return s.shortName == arg[1] && s.valueName.empty();
            });
            if (spec != specs.end()) {
                out.options.push_back({spec->name, {}});
                continue;
            }
        }
        if (!arg.starts_with("--") || arg.size() == 2) return fail("unexpected argument \"" + std::string(arg) + "\"");
        const std::size_t equals = arg.find('=');
        // For "--out=F" the sign is at 5, so the name is the 3 characters from 2. The leading
        // dashes keep equals at 2 or more, so the subtraction cannot wrap.
        const std::string_view name =
            arg.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
        const auto spec = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) { return s.name == name; });
        if (spec == specs.end()) return fail("unknown option --" + std::string(name));
        ParsedOption parsed{spec->name, {}};
        if (spec->valueName.empty()) {
            if (equals != std::string_view::npos) return fail("--" + std::string(name) + " takes no value");
        } else if (equals != std::string_view::npos) {
            // "--out=" is accepted with an empty value, and further '=' signs belong to the value.
            parsed.value = std::string(arg.substr(equals + 1));
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like, even when it starts with "--".
            parsed.value = argv[++i];
        } else {
            return fail("--" + std::string(name) + " needs a value (" + std::string(spec->valueName) + ")");
        }
        out.options.push_back(std::move(parsed));
    }
    return out;
}

std::string optionsHelp(std::span<const OptionSpec> specs) {
    std::size_t width = 0;
    auto left = [](const OptionSpec& s) {
        // Appended piece by piece: GCC 12 at -O3 takes "literal" + std::string
        // for an overlapping copy (-Wrestrict, a false positive in libstdc++).
        std::string text;
        if (s.shortName) text.append(1, '-').append(1, s.shortName).append(", ");
        text += "--";
        text += s.name;
        if (!s.valueName.empty()) text.append(" ").append(s.valueName);
        return text;
    };
    for (const OptionSpec& s : specs) width = std::max(width, left(s).size());
    std::string out;
    for (const OptionSpec& s : specs) {
        std::string line = "  " + left(s);
        // Two columns of indent and three of gap: with a longest option of 12 characters, every
        // help text starts after 17.
        line.resize(width + 5, ' ');
        out += line + std::string(s.help) + "\n";
    }
    return out;
}

// Nothing is put between usage and the last sentence, so usage must end with its own newline.
int usageError(std::string_view program, std::string_view usage, const std::string& what) {
    std::cerr << program << ": " << what << "\n" << usage << "Try '" << program << " --help' for more.\n";
    return 2;
}

std::optional<std::uint64_t> parseWholeNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t n = 0;
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, when nothing has wrapped yet. After 1844674407370955161 a 5
        // still fits and gives the largest value, while a 6 is refused.
        if (n > (most - digit) / 10) return std::nullopt;
        n = n * 10 + digit;
    }
    return n;
}

}  // namespace rozed
