// SPDX-License-Identifier: MIT
#pragma once
// A step of the autoplayer's plan, as a coroutine: it runs when awaited,
// suspends at every key it presses and is resumed once the game, played
// with that key, waits for the next. The player and the game are two
// coroutines on one thread, taking turns. An exception leaves the step and
// is thrown again in the step that awaited it, as if the call had been an
// ordinary one.
#include <exception>
#include <utility>

#include "machine/coroutine.h"

namespace rozed {

class Plan {
public:
    struct promise_type {
        coro::coroutine_handle<> awaiting;  // the step to go on with when this one ends
        std::exception_ptr error;

        Plan get_return_object() { return Plan{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Back {
                bool await_ready() noexcept { return false; }
                coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> done) noexcept {
                    const coro::coroutine_handle<> next = done.promise().awaiting;
                    return next ? next : coro::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Back{};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Plan() = default;
    Plan(Plan&& other) noexcept : step_(std::exchange(other.step_, {})) {}
    Plan& operator=(Plan&& other) noexcept {
        if (this != &other) {
            if (step_) step_.destroy();
            step_ = std::exchange(other.step_, {});
        }
        return *this;
    }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
    ~Plan() {
        if (step_) step_.destroy();
    }

    // The outermost step: started by hand, it runs to its first key.
    void start() { step_.resume(); }
    bool done() const { return !step_ || step_.done(); }
    // Throws what ended the step, if anything did.
    void result() const {
        if (step_ && step_.promise().error) std::rethrow_exception(step_.promise().error);
    }

    // Awaited, a step runs as part of the one that awaits it.
    bool await_ready() const noexcept { return false; }
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<> caller) noexcept {
        step_.promise().awaiting = caller;
        return step_;
    }
    void await_resume() const { result(); }

private:
    explicit Plan(coro::coroutine_handle<promise_type> step) : step_(step) {}
    coro::coroutine_handle<promise_type> step_;
};

}  // namespace rozed
