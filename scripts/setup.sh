# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Shared by play.sh and test.sh: install what is missing, configure and build.
# ROZED_BUILD_DIR names another build directory (default build/);
# ROZED_WERROR=ON makes warnings in our own code errors (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ROZED_BUILD_DIR:-build}
parallel=${ROZED_JOBS:-$(nproc)}  # how many compiles at once

# need PACKAGE...: installs the Debian packages that are not there yet.
need() {
    local missing=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    local apt_get="apt-get"
    [ "$(id -u)" -eq 0 ] || apt_get="sudo apt-get"
    $apt_get update -qq || true
    DEBIAN_FRONTEND=noninteractive $apt_get install -y -qq $missing
}

# fresh: true when the build directory has not been configured yet.
fresh() { [ ! -f "$build/CMakeCache.txt" ]; }

# configure [OPTION...]: configures the build directory, with Ninja when it
# is installed (else make) the first time; after that the generator stays.
configure() {
    local generator=()
    fresh && command -v ninja > /dev/null && generator=(-G Ninja)
    cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROZED_ALLOW_MISSING_PICTURES=OFF \
        -DROZED_WERROR="${ROZED_WERROR:-OFF}" "$@" > /dev/null
}
