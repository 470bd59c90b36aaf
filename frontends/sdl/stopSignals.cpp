// SPDX-License-Identifier: MIT
#include "stopSignals.h"

#include <SDL.h>
#include <pthread.h>
#include <unistd.h>

#include <array>

namespace rozed {

namespace {
constexpr std::array<int, 3> stopSignals = {SIGTERM, SIGINT, SIGHUP};

bool ignoredFromTheStart(int sig) {
    struct sigaction action {};
    return sigaction(sig, nullptr, &action) == 0 && !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}
}  // namespace

void StopSignals::start() {
    if (watcher_.joinable()) return;
    sigemptyset(&set_);
    for (const int sig : stopSignals)
        if (!ignoredFromTheStart(sig)) sigaddset(&set_, sig);
    // SDL's own handlers would turn SIGINT and SIGTERM into a quit only at
    // the next pump of the events, and only when they reach the thread that waits.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    bool any = false;
    for (const int sig : stopSignals) any = any || sigismember(&set_, sig) == 1;
    if (!any || pthread_sigmask(SIG_BLOCK, &set_, nullptr) != 0) return;
    watcher_ = std::thread([this] { watch(); });
}

void StopSignals::watch() {
    for (;;) {
        int sig = 0;
        if (sigwait(&set_, &sig) != 0) return;
        if (stopping_.load()) return;
        if (requested_.exchange(true)) {
            // The second: the game did not end at the first, so the signal
            // does what it does to any program.
            std::signal(sig, SIG_DFL);
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, sig);
            pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
            raise(sig);
            return;
        }
        // Wakes the event loop wherever it sleeps; before SDL's events have
        // started the push fails, and the loop finds the request at its first pump.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

StopSignals::~StopSignals() { stop(); }

void StopSignals::stop() {
    if (!watcher_.joinable()) return;
    stopping_ = true;
    // Any signal of the set ends its sigwait; SIGTERM may be ignored, so the
    // first of the set is sent.
    for (const int sig : stopSignals)
        if (sigismember(&set_, sig) == 1) {
            pthread_kill(watcher_.native_handle(), sig);
            break;
        }
    watcher_.join();
}

}  // namespace rozed
