// SPDX-License-Identifier: MIT
#pragma once
// How the programs' own code says that something went wrong, one way for
// all of frontends/:
// - a step that can fail returns an ErrorMessage: empty when it worked,
//   else one sentence for the user without the program's name ("cannot
//   write the recording F: No space left on device");
// - reading something gives what was read with such an `error` beside it
//   (CommandLine, KeyScript, SettingsRead), the defaults when it is set;
// - the program says it once, on stderr, as "PROGRAM: sentence" (complain),
//   and exits with 2 for a mistake in its command line (usageError), 1 for
//   anything else.
// The game's own failures are MachineFailure exceptions (machine/failure.h);
// playToEnd turns the one that ends a run into such a sentence.
#include <cstdio>
#include <string>
#include <string_view>

namespace rozed {

using ErrorMessage = std::string;

// "PROGRAM: error" on stderr; returns `status`, the exit status it calls for.
inline int complain(std::string_view program, std::string_view error, int status = 1) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(program.size()), program.data(),
                 static_cast<int>(error.size()), error.data());
    return status;
}

}  // namespace rozed
