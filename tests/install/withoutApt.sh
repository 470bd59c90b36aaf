#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The scripts' installer (scripts/setup.sh, as play.sh uses it) on a system
# without dpkg and apt-get: it says what is needed, goes on when everything
# is there, and stops naming what is not.
#   withoutApt.sh SOURCE_DIR
set -uo pipefail
source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/rozed-without-apt.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# path NAME WITHOUT...: a directory of every program on this PATH but those named.
path() {
    local dir=$work/$1 f
    shift
    mkdir "$dir"
    IFS=: read -ra dirs <<< "$PATH"
    # The first of a name on the PATH wins, as it does for the shell.
    for d in "${dirs[@]}"; do
        [ -d "$d" ] && find "$d" -mindepth 1 -maxdepth 1 -exec ln -s -t "$dir" {} + 2> /dev/null
    done
    for f in "$@"; do rm -f "$dir/$f"; done
    echo "$dir"
}
mkdir "$work/scripts"
printf '. "%s/scripts/setup.sh"\nneed "$@"\necho "building"\n' "$source" > "$work/scripts/build.sh"
# run PATH PACKAGE...: the installer asked for the packages, on that PATH alone.
run() {
    local p=$1
    shift
    out=$(PATH=$p bash "$work/scripts/build.sh" "$@" 2>&1)
    status=$?
}

bare=$(path bare dpkg-query dpkg apt-get)
run "$bare" cmake g++ make libsdl2-dev libpng-dev
[ $status -eq 0 ] && grep -q '^building$' <<< "$out" || fail "with every tool there it did not go on: $out"
grep -q 'no apt-get here' <<< "$out" && grep -q 'cmake g++ make libsdl2-dev libpng-dev' <<< "$out" ||
    fail "it did not say what is needed: $out"
grep -q 'apt-get: command not found' <<< "$out" && fail "it ran apt-get: $out"

nocmake=$(path nocmake dpkg-query dpkg apt-get cmake)
run "$nocmake" cmake g++ make libsdl2-dev libpng-dev
[ $status -ne 0 ] && ! grep -q '^building$' <<< "$out" || fail "without cmake it went on: $out"
grep -q 'Not found: cmake\.' <<< "$out" || fail "without cmake it did not name it: $out"

# dpkg without apt-get: what dpkg knows is enough, what it lacks is looked for.
noapt=$(path noapt apt-get)
run "$noapt" rozed-no-such-package
[ $status -ne 0 ] && grep -q 'Not found: rozed-no-such-package\.' <<< "$out" ||
    fail "with dpkg and no apt-get a missing package was not named: $out"

[ $failures -eq 0 ] && echo "the installer without apt-get says what it needs, and goes on or stops as it should"
exit $((failures > 0))
