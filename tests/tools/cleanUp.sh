#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The soak and the autoplayer say what is wrong with their command line or
# their data, and leave nothing behind in the temporary directory on any
# path: a mistake, a data directory they cannot copy, a win, a kill.
# Usage: cleanUp.sh ROZED_SOAK ROZED_AUTOPLAY DATA_DIR
set -u
soak=$(realpath "$1") autoplay=$(realpath "$2") data=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Nothing of a run may stay in the temporary directory.
leftover() {
    local what=$1
    [ -z "$(ls -A "$TMPDIR")" ] || fail "$what left $(ls -A "$TMPDIR")"
    rm -rf "${TMPDIR:?}"/*
}

# expect STATUS TEXT ARGS...: output and errors together; run where a copy of
# the working directory would show.
expect() {
    local status=$1 said=$2
    shift 2
    local out rc
    out=$(cd "$work" && timeout 60 "$@" 2>&1)
    rc=$?
    [ "$rc" -eq "$status" ] || fail "$* exited $rc, not $status: $out"
    grep -qF -- "$said" <<<"$out" || fail "$* did not say \"$said\": $out"
    leftover "$*"
}

# Data directories the tools cannot copy.
fifo=$work/fifo loop=$work/loop round=$work/round links=$work/links
for dir in "$fifo" "$loop" "$round" "$links"; do mkdir -p "$dir" && cp "$data"/* "$dir"/; done
mkfifo "$fifo/story3.txt.fifo"
ln -s self "$loop/self"
mkdir "$round/sub" && ln -s .. "$round/sub/up"
# Installed data may be links: those are copied as the files they lead to.
rm "$links"/*.dat && ln -s "$data"/*.dat "$links"/

for tool in "$soak" "$autoplay"; do
    name=$(basename "$tool")
    expect 0 "usage: $name" "$tool" --help
    expect 2 "$name: unexpected argument \"stray\"" "$tool" stray
    expect 2 "$name: unknown option --bogus" "$tool" --bogus
    expect 2 "$name: --data needs a value (DIR)" "$tool" --data
    expect 2 "$name: cannot read the data directory $work/none" "$tool" --data "$work/none"
    expect 2 "$name: cannot copy $fifo/story3.txt.fifo: it is not a regular file" "$tool" --data "$fifo"
    expect 2 "$name: cannot copy $loop/self: Too many levels of symbolic links" "$tool" --data "$loop"
    expect 2 "$name: cannot copy $round/sub/up: it leads round a loop to $round" "$tool" --data "$round"
done
expect 2 "rozed-soak: --keys needs a whole number, not \"abc\"" "$soak" --keys abc
expect 2 "rozed-soak: --seeds needs a whole number, not \"-1\"" "$soak" --seeds -1
expect 2 "rozed-soak: --money must be a whole number that fits the game's purse (an int), not \"2147483648\"" \
    "$soak" --money 2147483648
expect 2 "rozed-soak: --place 99.5 is no place of the game" "$soak" --place 99.5
expect 2 "rozed-soak: --place 1e300 is no place of the game" "$soak" --place 1e300
expect 2 "rozed-autoplay: --seed needs a whole number, not \"x\"" "$autoplay" --seed x

# Runs that go well, from data of links too, leave nothing either.
expect 0 "clean keys=2000 seeds=2" "$soak" --data "$links" --keys 1000 --seeds 2 --money -2147483648 --place 15.5
expect 0 "won seed=1 " "$autoplay" --data "$links" --seed 1

# Killed mid-run, the soak runs no destructor: its watcher removes the copy.
(cd "$work" && exec "$soak" --data "$data" --keys 1000000000 --seeds 1 > /dev/null) &
pid=$!
for _ in $(seq 50); do [ -n "$(ls -A "$TMPDIR")" ] && break; sleep 0.1; done
[ -n "$(ls -A "$TMPDIR")" ] || fail "the soak made no scratch copy to watch"
kill -KILL "$pid"
wait "$pid" 2> /dev/null
for _ in $(seq 50); do [ -z "$(ls -A "$TMPDIR")" ] && break; sleep 0.1; done
leftover "a soak killed mid-run"

[ "$failures" -eq 0 ] && echo "the tools clean up on every path"
exit $((failures > 0))
