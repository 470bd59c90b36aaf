# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Shared by play.sh and test.sh: install what is missing, configure and build.
# ROZED_BUILD_DIR names another build directory (default build/);
# ROZED_WERROR=ON makes warnings in our own code errors (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ROZED_BUILD_DIR:-build}
parallel=${ROZED_JOBS:-$(nproc)}  # how many compiles at once

# need PACKAGE...: installs the Debian packages that are not there yet. On a
# system without apt-get (or without dpkg) it says what is needed and goes
# on when what those packages bring is there anyway.
need() {
    local missing=""
    if command -v dpkg-query > /dev/null; then
        for p in "$@"; do
            dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
        done
    else
        missing=" $*"
    fi
    [ -z "$missing" ] && return 0
    if ! command -v apt-get > /dev/null; then
        needWithoutApt $missing
        return
    fi
    echo "Installing:$missing"
    local apt_get="apt-get"
    [ "$(id -u)" -eq 0 ] || apt_get="sudo apt-get"
    $apt_get update -qq || true
    DEBIAN_FRONTEND=noninteractive $apt_get install -y -qq $missing
}

# has PACKAGE: whether what the Debian package brings is here by other
# means: its program on the PATH, its library known to pkg-config (a library
# counts as there without pkg-config: CMake names one that is missing).
has() {
    local library=""
    case $1 in
        g++) command -v g++ || command -v c++ ;;
        make) command -v make || command -v ninja ;;
        ninja-build) command -v ninja ;;
        dpkg-dev) command -v dpkg-buildflags ;;
        desktop-file-utils) command -v desktop-file-validate ;;
        appstream) command -v appstreamcli ;;
        nodejs) command -v node ;;
        libsdl2-dev) library=sdl2 ;;
        libpng-dev) library=libpng ;;
        libgtest-dev) library=gtest ;;
        libgmock-dev) library=gmock ;;
        libbenchmark-dev) library=benchmark ;;
        lib*-dev) library=${1#lib} library=${library%-dev} ;;
        *) command -v "$1" ;;
    esac > /dev/null || return 1
    [ -z "$library" ] || ! command -v pkg-config > /dev/null || pkg-config --exists "$library"
}

needWithoutApt() {
    local absent=""
    for p in "$@"; do has "$p" || absent="$absent $p"; done
    echo "There is no apt-get here to install what this needs. It needs what these Debian packages bring:" >&2
    echo "  $*" >&2
    echo "(for the game: a C++20 compiler, CMake 3.20 or later, make or Ninja, SDL2's and libpng's headers)" >&2
    if [ -n "$absent" ]; then
        echo "Not found:$absent. Install them by the system's own means, then run this again." >&2
        exit 1
    fi
    echo "Every one of them is here: going on." >&2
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
