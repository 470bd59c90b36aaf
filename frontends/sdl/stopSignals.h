// SPDX-License-Identifier: MIT
#pragma once
// SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C in the terminal,
// the terminal closing) end the game as closing its window does. The
// signals are blocked in every thread and taken by one thread of their own
// with sigwait, which marks the request and wakes the event loop with a
// quit event, so whichever thread the kernel would have picked, the wait
// under way ends at once. A second signal ends the program on the spot, for
// a game that no longer answers. A signal ignored when the program started
// (nohup, a shell's background job) stays ignored.
#include <atomic>
#include <csignal>
#include <thread>

namespace rozed {

class StopSignals {
public:
    StopSignals() = default;
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Before SDL starts its threads (they take the mask of the thread that
    // starts them) and after any child the program forks on its own.
    void start();
    // Ends the watch (before SDL goes); a signal after it waits, blocked, for the exit.
    void stop();
    // A signal came: the run is to end.
    bool requested() const { return requested_.load(); }

private:
    void watch();

    sigset_t set_{};
    std::thread watcher_;
    std::atomic<bool> requested_{false};
    std::atomic<bool> stopping_{false};
};

}  // namespace rozed
