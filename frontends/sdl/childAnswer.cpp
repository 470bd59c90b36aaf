// SPDX-License-Identifier: MIT
#include "childAnswer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace rozed {

// Forks, runs the question in the child, and polls every 5 ms until the child is gone or the limit
// has passed. The answer travels back as the exit status, so only its low 8 bits arrive.
ChildAnswer askInChild(int (*ask)(), std::chrono::milliseconds limit) {
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        // What the child has to say on its way belongs to no one.
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDERR_FILENO);
        // _exit skips the exit handlers and stdio flushing that the child inherited from the
        // parent.
        _exit(ask());
    }
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + limit;
    constexpr auto step = std::chrono::milliseconds(5);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            if (WIFEXITED(status)) return {ChildAnswer::How::exited, WEXITSTATUS(status)};
            return {};
        }
        if (done < 0 && errno != EINTR) return {};
        if (Clock::now() >= end) break;
        std::this_thread::sleep_for(step);
    }
    kill(child, SIGKILL);
    // Collects the killed child so no zombie stays; a signal only restarts the wait.
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return {ChildAnswer::How::late, 0};
}

}  // namespace rozed
