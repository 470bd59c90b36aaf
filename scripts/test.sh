#!/usr/bin/env bash
# Builds the game and runs every test.
. "$(dirname "$0")/setup.sh"
ctest --test-dir build --output-on-failure -j "$(nproc)"
