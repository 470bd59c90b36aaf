#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# rozed in a real window under Xvfb: a game recorded there replays in the
# headless driver to the same screen and the same saved game; a close right
# after the Enter of a save lets the save finish; one line about the missing
# sound card. Usage: window.sh ROZED ROZED-HEADLESS DATA_DIR
set -u
rozed=$1 headless=$2 data=$3
for tool in xvfb-run xdotool xauth; do
    if ! command -v "$tool" > /dev/null; then
        echo "SKIP: $tool is not installed (apt-get install xvfb xauth xdotool)"
        exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME SDL_VIDEODRIVER SDL_AUDIODRIVER
mkdir -p "$HOME"

cat > "$work/inside.sh" << 'INSIDE'
set -u
rozed=$1 data=$2 work=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
saves="$HOME/.local/share/rozed-evoruzod"

# start NAME ARGS...: rozed in the background; its window id in $window.
start() {
    local name=$1
    shift
    "$rozed" --data "$data" "$@" 2> "$work/$name.err" &
    pid=$!
    window=$(timeout 20 xdotool search --sync --name "Rozed Evoruzod" | head -1)
    [ -n "$window" ] || fail "$name: no window appeared"
}
# send KEYS...: to the window, then a round trip so that the server has them before we go on.
send() { xdotool key --window "$window" --delay 30 "$@" getmouselocation > /dev/null; }
finish() {
    local name=$1
    wait "$pid"
    local rc=$?
    [ "$rc" -eq 0 ] || fail "$name: rozed exited $rc: $(cat "$work/$name.err")"
    grep -q "ALSA lib" "$work/$name.err" && fail "$name: the sound library's noise on stderr"
    [ "$(grep -c "no sound" "$work/$name.err")" -le 1 ] || fail "$name: more than one line about the sound"
}

# A recorded game: the title, a new player, a save as game 7, a screenshot at the quit question.
start recorded --record "$work/game.keys"
send space 3 H e r o Return 2 7 Return
for _ in $(seq 100); do [ -f "$saves/game7.obj" ] && break; sleep 0.2; done
sleep 1
send F12
for _ in $(seq 50); do ls "$saves"/rozed-*.png > /dev/null 2>&1 && break; sleep 0.2; done
sleep 0.5
kill -TERM "$pid"
finish recorded
[ -f "$saves/game7.sav" ] && [ -f "$saves/game7.obj" ] || fail "recorded: the save did not reach $saves"
[ "$(stat -c %a "$saves")" = 700 ] || fail "the saves directory is not private"
ls "$saves"/rozed-*.png > /dev/null 2>&1 || fail "recorded: F12 left no screenshot beside the saves"
mv "$saves"/rozed-*.png "$work/window.png" 2> /dev/null

# A close right after the Enter of a save: the save finishes, then the program ends.
start closing
send space 3 H e r o Return 2 8 Return
kill -TERM "$pid"
finish closing
[ -f "$saves/game8.sav" ] && [ -f "$saves/game8.obj" ] || fail "closing: the save was lost to the close"

# Full screen and back, by both keys: the window covers the display and
# comes back to its size, with the picture drawn each time.
geometry() { xdotool getwindowgeometry "$window" | awk '/Position/ {p=$2} /Geometry/ {g=$2} END {print p " " g}'; }
drawn() { ! command -v import > /dev/null || [ "$(import -window "$window" -format '%[fx:mean>0]' info:)" = 1 ]; }
fullscreen() {
    local name=$1
    start "$name"
    sleep 2
    local before
    before=$(geometry)
    send F11
    sleep 1
    [ "$(geometry)" = "0,0 1024x768" ] || fail "$name: F11 left the window at $(geometry)"
    drawn || fail "$name: nothing drawn in full screen"
    send alt+Return
    sleep 1
    [ "$(geometry)" = "$before" ] || fail "$name: Alt+Enter came back to $(geometry), not $before"
    drawn || fail "$name: nothing drawn after full screen"
    send alt+Return
    sleep 1
    [ "$(geometry)" = "0,0 1024x768" ] || fail "$name: Alt+Enter left the window at $(geometry)"
    kill -TERM "$pid"
    finish "$name"
}
settings="$HOME/.config/rozed-evoruzod/settings"
fullscreen "full screen without a window manager"
grep -q "fullscreen = yes" "$settings" || fail "full screen was not remembered"
start "remembered full screen"
sleep 2
[ "$(geometry)" = "0,0 1024x768" ] || fail "a remembered full screen started at $(geometry)"
drawn || fail "nothing drawn in a remembered full screen"
kill -TERM "$pid"
finish "remembered full screen"
rm "$settings"
if command -v openbox > /dev/null; then
    openbox > /dev/null 2>&1 &
    wm=$!
    sleep 1
    fullscreen "full screen under openbox"
    kill "$wm"
else
    echo "no openbox here: full screen tried without a window manager only"
fi
exit $((failures > 0))
INSIDE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inside.sh" "$rozed" "$data" "$work" || exit 1

# The recording replays in the headless driver to the same screen and the same saved game.
saves="$HOME/.local/share/rozed-evoruzod"
mkdir "$work/replay"
"$headless" --data "$data" --saves "$work/replay" --keys "$work/game.keys" --screen "$work/replay.png" || {
    echo "FAIL: the replay did not run"
    exit 1
}
failures=0
grep -q "{seed=" "$work/game.keys" || { echo "FAIL: no seed in the recording"; failures=1; }
for f in game7.sav game7.obj; do
    cmp -s "$saves/$f" "$work/replay/$f" || { echo "FAIL: the replay's $f differs"; failures=1; }
done
cmp -s "$work/window.png" "$work/replay.png" || { echo "FAIL: the replay's screen differs from the window's"; failures=1; }
[ "$failures" -eq 0 ] && echo "rozed in a window: recorded, replayed alike, saves kept through a close"
exit "$failures"
