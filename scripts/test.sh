#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything and runs every test but the install's (.ci/run runs
# those too: ctest -L install).
# shellcheck source=setup.sh
. "$(dirname "$0")/setup.sh"
need cmake g++ ninja-build pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev strace
configure -DROZED_TESTS=ON
cmake --build "$build" --parallel "$parallel"
ctest --test-dir "$build" --output-on-failure -j "$parallel" -LE install
