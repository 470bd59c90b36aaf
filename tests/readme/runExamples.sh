#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the README's examples as a reader would type them, from the top of a
# scratch tree that looks like a built checkout: build/ holds the programs
# and a copy of the data, the sources are linked in. An example is a run of
# indented command lines; one that calls a program in build/ is run whole,
# the others (the scripts that build and test) are what runs this.
#   runExamples.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source=$1 build=$2
readme=$source/README.md

scratch=$(mktemp -d "${TMPDIR:-/tmp}/rozed-readme.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/build" "$scratch/home"
for f in "$build"/*; do
    [ -f "$f" ] && [ -x "$f" ] && ln -s "$f" "$scratch/build/"
done
cp -r "$build/data" "$scratch/build/data"
for d in "$source"/*; do
    [ -d "$d" ] && [ "$(basename "$d")" != build ] && ln -s "$d" "$scratch/"
done
export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/data XDG_CONFIG_HOME=$scratch/home/config

ran=0 failures=0
run() {  # run FIRST_LINE_NUMBER COMMANDS
    local at=$1 commands=$2
    grep -q '^build/' <<< "$commands" || return 0
    ran=$((ran + 1))
    # An example that opens the window is a game waiting for its player: it
    # works when it is still playing, unseen, after a few seconds.
    if grep -q '^build/rozed\( \|$\)' <<< "$commands" && ! grep -q -- '--help\|--version' <<< "$commands"; then
        out=$(cd "$scratch" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 5 bash -e -c "$commands" 2>&1)
        if [ $? -eq 124 ]; then echo "ok: README line $at: $(head -n 1 <<< "$commands") (a game under way)"; return 0; fi
        echo "FAIL: the README example at line $at did not start a game:"
        printf '%s' "$commands" | sed 's/^/    /'
        tail -n 15 <<< "$out" | sed 's/^/    /'
        failures=$((failures + 1))
        return 0
    fi
    if ! out=$(cd "$scratch" && timeout 120 bash -e -c "$commands" 2>&1); then
        echo "FAIL: the README example at line $at:"
        printf '%s' "$commands" | sed 's/^/    /'
        echo "  said:"
        if [ -n "$out" ]; then tail -n 15 <<< "$out" | sed 's/^/    /'; else echo "    nothing"; fi
        failures=$((failures + 1))
    else
        echo "ok: README line $at: $(head -n 1 <<< "$commands")"
    fi
}

block="" start=0 number=0 fenced=0
while IFS= read -r line || [ -n "$line" ]; do
    number=$((number + 1))
    case $line in '```'*) fenced=$((1 - fenced)) ;; esac
    if [ $fenced -eq 0 ] && [[ $line == "    "* ]] && [[ $line != "    "[-*\|]* ]]; then
        [ -z "$block" ] && start=$number
        block+="${line#    }"$'\n'
    else
        [ -n "$block" ] && run "$start" "$block"
        block=""
    fi
done < "$readme"
[ -n "$block" ] && run "$start" "$block"

if [ $ran -eq 0 ]; then
    echo "FAIL: no example in $readme calls a program in build/"
    exit 1
fi
echo "$ran README examples run, $failures failed"
exit $((failures > 0))
