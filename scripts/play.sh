#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game and starts it in a window; the arguments go to the game
# (try --help). It builds the headless driver too, which replays a
# recording for a bug report. A new build directory gets no tests, so
# GoogleTest and Benchmark need not be installed; one that test.sh made
# keeps them.
# shellcheck source=setup.sh
. "$(dirname "$0")/setup.sh"
need cmake g++ make libsdl2-dev libpng-dev
if fresh; then configure -DROZED_TESTS=OFF; else configure; fi
cmake --build "$build" --target rozed rozed-headless --parallel "$parallel"
exec "$build/rozed" "$@"
