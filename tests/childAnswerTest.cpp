// SPDX-License-Identifier: MIT
// The desktop asks its GL driver in a child process; a driver that hangs
// must not hang the start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "childAnswer.h"

namespace rozed {
namespace {

int answersThree() { return 3; }
int answersYes() {
    std::fputs("a driver's chatter\n", stderr);  // quietened: the test's own stderr stays clean
    return 0;
}
int hangs() {
    for (;;) pause();
}
int crashes() { std::abort(); }

TEST(ChildAnswer, TheChildsExitStatusComesBackAndAChildThatHangsOrCrashesGivesNone) {
    using How = ChildAnswer::How;
    struct Case {
        const char* name;
        int (*ask)();
        How how;
        int status;
    };
    for (const Case& c : {Case{"exits 3", answersThree, How::exited, 3}, Case{"exits 0", answersYes, How::exited, 0},
                          Case{"hangs", hangs, How::late, 0}, Case{"crashes", crashes, How::failed, 0}}) {
        const ChildAnswer answer = askInChild(c.ask, std::chrono::milliseconds(300));
        EXPECT_EQ(answer.how, c.how) << c.name;
        EXPECT_EQ(answer.status, c.status) << c.name;
    }
}

}  // namespace
}  // namespace rozed
