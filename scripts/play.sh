#!/usr/bin/env bash
# Builds the game and starts it in a window.
. "$(dirname "$0")/setup.sh"
cd build/data && exec ../rozed
