// SPDX-License-Identifier: MIT
#pragma once
// A question asked in a child process, so that whatever answering it loads
// (a GL driver's libraries and threads) never enters the program, and a
// child that hangs costs the program no more than the time it allows.
#include <chrono>

namespace rozed {

struct ChildAnswer {
    enum class How {
        exited,  // the child exited; `status` is its exit status
        late,    // it did not exit in time and was killed
        failed,  // it could not be started, or it died of a signal
    };
    How how = How::failed;
    int status = 0;
};

// Runs `ask` in a child process with its stderr sent to /dev/null, and waits
// at most `limit` for it to exit with `ask`'s result.
ChildAnswer askInChild(int (*ask)(), std::chrono::milliseconds limit);

}  // namespace rozed
