#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# rozed as a new user meets it on the command line: help, version, mistakes,
# no display, no data. Usage: commandLine.sh ROZED DATA_DIR
set -u
rozed=$1 data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS TEXT-ON-OUTPUT ARGS...: runs rozed with no display, output and errors together.
expect() {
    local status=$1 said=$2
    shift 2
    local out rc
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME="$work/home" timeout 20 "$@" 2>&1)
    rc=$?
    [ "$rc" -eq "$status" ] || fail "$* exited $rc, not $status: $out"
    grep -qF -- "$said" <<<"$out" || fail "$* did not say \"$said\": $out"
}

expect 0 "rozed-evoruzod 1.0.0" "$rozed" --version
expect 0 "Ctrl+M" "$rozed" --help
expect 0 "--saves DIR" "$rozed" --help
expect 2 "rozed: unknown option --bogus" "$rozed" --bogus x
expect 2 "usage: rozed" "$rozed" --bogus
expect 2 "rozed: --mute takes no value" "$rozed" --mute=yes
expect 2 "rozed: --record needs a value (FILE)" "$rozed" --record
expect 2 "unexpected argument \"play\"" "$rozed" play
expect 2 "rozed: --saves needs a value" "$rozed" --saves=
# No display: it says so and stops, rather than running unseen.
expect 1 "cannot open a window: no display found" "$rozed" --data "$data"
expect 1 "cannot open a window: no display found" "$rozed" --data="$data" --saves "$work/saves"
# The program alone, far from its data: it says where it looked and what to do.
cp "$rozed" "$work/rozed"
expect 1 "Looked in:" "$work/rozed"
expect 1 "$work/data" "$work/rozed"
expect 1 "give its directory with --data DIR" "$work/rozed"
expect 1 "holds no game data" "$rozed" --data "$work"
# The saves directory is made private before the window is tried.
[ "$(stat -c %a "$work/saves")" = 700 ] || fail "--saves was not made with mode 0700"

[ "$failures" -eq 0 ] && echo "rozed's command line: all well"
exit $((failures > 0))
