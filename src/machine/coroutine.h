// SPDX-License-Identifier: MIT
#pragma once
// The one place that knows where the compiler keeps its coroutines: GCC and
// newer libraries in <coroutine>, the web build's clang 14 and its libc++ in
// <experimental/coroutine>. Everything else says rozed::coro.
#if __has_include(<coroutine>)
#include <coroutine>
namespace rozed::coro {
using std::coroutine_handle, std::noop_coroutine, std::suspend_always, std::suspend_never;
}
#else
#include <experimental/coroutine>
// clang 14 warns at every coroutine that the experimental names will go;
// they are the only ones its library has.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace rozed::coro {
using std::experimental::coroutine_handle, std::experimental::noop_coroutine, std::experimental::suspend_always,
    std::experimental::suspend_never;
}
#endif
