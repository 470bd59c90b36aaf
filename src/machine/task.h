// SPDX-License-Identifier: MIT
#pragma once
// The game as coroutines. Every routine that can wait (for a key, a tone, a
// pause, a frame) is a Task that its caller co_awaits; when the innermost
// one reaches a wait of the machine it suspends, and the whole game with it,
// back to the host that resumed it. The host answers the wait and resumes
// the game again: control never goes the other way.
//
// A task hands control to the task it awaits, and back to its awaiter when
// it ends, through one loop per thread (resume::run) rather than by calling
// it: so however many routines run between two waits, the native stack
// stays as deep as one resume, on every compiler, sanitizer and the web's
// wasm, none of which promise a tail call.
#include <exception>
#include <optional>
#include <utility>

#include "machine/coroutine.h"

namespace rozed {

namespace resume {
// The coroutine the loop runs next: set by a task that starts another or
// ends, left empty by a wait of the machine.
inline coro::coroutine_handle<>& ready() {
    thread_local coro::coroutine_handle<> next;
    return next;
}
// Runs `h` and every coroutine it hands control to, until one waits or the
// outermost ends.
inline void run(coro::coroutine_handle<> h) {
    coro::coroutine_handle<>& next = ready();
    next = h;
    while (next) std::exchange(next, {}).resume();
}
// How many task frames are alive on this thread: the depth of the game's
// control flow, which must not grow with play.
inline long& framesInFlight() {
    thread_local long frames = 0;
    return frames;
}
}  // namespace resume

namespace detail {
struct TaskPromiseBase {
    TaskPromiseBase() { ++resume::framesInFlight(); }
    ~TaskPromiseBase() { --resume::framesInFlight(); }
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    // A task starts when it is awaited (or run), not when it is called.
    coro::suspend_always initial_suspend() noexcept { return {}; }
    // At its end a task hands control back to its awaiter; the outermost
    // has none, and the loop stops. Inlined always: clang 14 makes a call of
    // it that stays a tail call, which the web's wasm (built without the
    // tail-call feature) cannot make.
    struct Final {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        [[gnu::always_inline]] void await_suspend(coro::coroutine_handle<Promise> h) noexcept {
            resume::ready() = h.promise().awaiter;
        }
        void await_resume() noexcept {}
    };
    Final final_suspend() noexcept { return {}; }
    // A failure ends the task and is thrown again in its awaiter.
    void unhandled_exception() noexcept { error = std::current_exception(); }

    coro::coroutine_handle<> awaiter;
    std::exception_ptr error;
};

template <class T>
struct TaskPromise : TaskPromiseBase {
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    T take() {
        if (error) std::rethrow_exception(error);
        return std::move(*value);
    }
    std::optional<T> value;
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    void return_void() {}
    void take() {
        if (error) std::rethrow_exception(error);
    }
};
}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::TaskPromise<T> {
        Task get_return_object() { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    Task(Task&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (h_) h_.destroy();
            h_ = std::exchange(other.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    // Destroying a task that waits destroys everything it awaits: that is
    // how a game is stopped.
    ~Task() {
        if (h_) h_.destroy();
    }

    // co_await: runs the task, and gives its value (or throws its failure).
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> awaiter) noexcept {
        h_.promise().awaiter = awaiter;
        resume::ready() = h_;
    }
    T await_resume() { return h_.promise().take(); }

    // For the outermost task, which a host runs: starts it and returns at
    // its first wait or its end.
    void start() { resume::run(h_); }
    bool done() const { return h_.done(); }
    // Once done: the value, or the failure thrown again.
    T result() { return h_.promise().take(); }

private:
    explicit Task(coro::coroutine_handle<promise_type> h) : h_(h) {}
    coro::coroutine_handle<promise_type> h_;
};

}  // namespace rozed
