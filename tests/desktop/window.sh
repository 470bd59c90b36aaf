#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# rozed in a real window under Xvfb: a game recorded there replays in the
# headless driver to the same screen and the same saved game; a close right
# after the Enter of a save lets the save finish; one line about the missing
# sound card; a close or a signal ends the program at once; the window's
# notes in full screen. Usage: window.sh ROZED ROZED-HEADLESS DATA_DIR
set -u
rozed=$1 headless=$2 data=$3
for tool in xvfb-run Xvfb xdotool xauth xprop xwininfo; do
    if ! command -v "$tool" > /dev/null; then
        echo "SKIP: $tool is not installed (apt-get install xvfb xauth xdotool x11-utils)"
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
saves="$HOME/.local/share/rozed-evoruzod/saves"

# The test waits for what it needs to see, never for a fixed time: waitFor
# SECONDS CONDITION... polls the condition and is false if it still fails
# after SECONDS, however slow the machine.
waitFor() {
    local tries=$(($1 * 20))
    shift
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.05
    done
}
# The save as game N is whole: its second file is in place and its commit record gone.
savedAs() { [ -f "$saves/game$1.obj" ] && [ ! -e "$saves/game$1.commit" ]; }
said() { grep -q "$2" "$work/$1.err"; }
viewable() { xwininfo -id "$window" 2> /dev/null | grep -q "Map State: IsViewable"; }
titleIs() { [ "$(xdotool getwindowname "$window")" = "$1" ]; }
titleStarts() { [[ "$(xdotool getwindowname "$window")" == "$1"* ]]; }

# start NAME ARGS...: rozed in the background; its window id in $window.
start() {
    local name=$1
    shift
    "$rozed" --data "$data" "$@" 2> "$work/$name.err" &
    pid=$!
    window=$(timeout 20 xdotool search --sync --pid "$pid" --name "Rozed Evoruzod" | head -1)
    [ -n "$window" ] || fail "$name: no window appeared"
}
# send KEYS...: to the window, then a round trip so that the server has them before we go on.
# A home and an Xvfb display of this group's own (their name NAME), so that
# groups of windows play side by side without taking each other's focus.
ownDisplay() {
    export HOME="$work/home-$1"
    saves="$HOME/.local/share/rozed-evoruzod/saves"
    mkdir -p "$HOME"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3> "$work/display-$1" > /dev/null 2>&1 &
    server=$!
    waitFor 20 test -s "$work/display-$1" || { echo "FAIL: an Xvfb for group $1 did not start"; return 1; }
    export DISPLAY=":$(head -n 1 "$work/display-$1")"
}
send() { xdotool key --window "$window" --delay 30 "$@" getmouselocation > /dev/null; }
finish() {
    local name=$1
    wait "$pid"
    local rc=$?
    [ "$rc" -eq 0 ] || fail "$name: rozed exited $rc: $(cat "$work/$name.err")"
    grep -q "ALSA lib" "$work/$name.err" && fail "$name: the sound library's noise on stderr"
    [ "$(grep -c "no sound" "$work/$name.err")" -le 1 ] || fail "$name: more than one line about the sound"
}

# shotAtQuit NAME N: after a save as game N, a screenshot of the screen
# itself at the quit question, moved to $work/NAME.png; then the end.
# Once the save is whole the game's next step is the quit question's key
# wait, and the window's keys are read only in a wait: F12 takes that screen.
shotAtQuit() {
    local name=$1 number=$2
    waitFor 20 savedAs "$number" || fail "$name: the save as game $number did not finish"
    send F12
    waitFor 10 said "$name" "screenshot saved as" || fail "$name: F12 wrote no screenshot"
    kill -TERM "$pid"
    finish "$name"
    [ -f "$saves/game$number.sav" ] && [ -f "$saves/game$number.obj" ] || fail "$name: the save did not reach $saves"
    ls "$saves"/rozed-*.png > /dev/null 2>&1 || fail "$name: F12 left no screenshot beside the saves"
    mv "$saves"/rozed-*.png "$work/$name.png" 2> /dev/null
}

# Full screen and back, by both keys: the window covers the display and
# comes back to its size, with the picture drawn each time.
geometry() { xdotool getwindowgeometry "$window" | awk '/Position/ {p=$2} /Geometry/ {g=$2} END {print p " " g}'; }
geometryIs() { [ "$(geometry)" = "$1" ]; }
# Shown, and placed by the window manager when one runs (it sets WM_STATE
# once it has).
placed() { viewable && { [ -z "${wm:-}" ] || xprop -id "$window" WM_STATE 2> /dev/null | grep -q "Normal"; }; }
full="0,0 1024x768"
drawn() { ! command -v import > /dev/null || [ "$(import -window "$window" -format '%[fx:mean>0]' info:)" = 1 ]; }
fullscreen() {
    local name=$1
    start "$name"
    waitFor 10 placed || fail "$name: the window was never shown"
    local before
    before=$(geometry)
    send F11
    waitFor 10 geometryIs "$full" || fail "$name: F11 left the window at $(geometry)"
    drawn || fail "$name: nothing drawn in full screen"
    send alt+Return
    waitFor 10 geometryIs "$before" || fail "$name: Alt+Enter came back to $(geometry), not $before"
    drawn || fail "$name: nothing drawn after full screen"
    send alt+Return
    waitFor 10 geometryIs "$full" || fail "$name: Alt+Enter left the window at $(geometry)"
    kill -TERM "$pid"
    finish "$name"
}

# --- Ending at once: closing the window, SIGTERM, SIGINT and SIGHUP, at
# moments of the introduction's tones and pauses, each end the program
# within a bound (the fault was seconds: the wait ran out its time first).
# A close is asked as a window manager's close button asks it, by a
# WM_DELETE_WINDOW message from a small helper built here.
endBoundMs=250
closer="$work/closeWindow"
if command -v g++ > /dev/null && pkg-config --exists x11 2> /dev/null; then
    cat > "$work/closeWindow.cpp" << 'CLOSER'
// closeWindow WINDOW: asks it to close. closeWindow WINDOW ROWS: a sum of
// the pixels of its top ROWS, to tell whether something is drawn over them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
int main(int argc, char** argv) {
    Display* d = argc >= 2 ? XOpenDisplay(nullptr) : nullptr;
    if (!d) return 1;
    const Window w = std::strtoul(argv[1], nullptr, 0);
    if (argc == 3) {
        XWindowAttributes a{};
        XGetWindowAttributes(d, w, &a);
        const int rows = std::atoi(argv[2]);
        XImage* image = XGetImage(d, w, 0, 0, a.width, rows, AllPlanes, ZPixmap);
        if (!image) return 1;
        unsigned long long sum = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < a.width; ++x) sum = sum * 31 + XGetPixel(image, x, y);
        std::printf("%llx\n", sum);
        XDestroyImage(image);
        XCloseDisplay(d);
        return 0;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
}
CLOSER
    # shellcheck disable=SC2046
    g++ -O1 -o "$closer" "$work/closeWindow.cpp" $(pkg-config --cflags --libs x11) || closer=""
else
    closer=""
fi
# The endings and the window's notes each on a display of their own, beside
# the two groups below: the notes need the keyboard's focus, and the
# endings open four windows at once.
(
    ownDisplay c || exit 1
    nowMs() { echo $(($(date +%s%N) / 1000000)); }
    endings="TERM INT HUP"
    [ -n "$closer" ] && endings="close $endings" || echo "no g++ or X11 headers: the close is tried by SIGTERM only"
    figures=""
    # The four endings side by side, a window each, at each moment.
    declare -A endingPid endingWindow endingStart
    for at in 0.5 2 4 6; do
        for how in $endings; do
            # A shell's background job ignores SIGINT; the player's terminal does not.
            env --default-signal=INT "$rozed" --data "$data" --mute 2> "$work/ending-$how.err" &
            endingPid[$how]=$!
        done
        for how in $endings; do
            endingWindow[$how]=$(timeout 20 xdotool search --sync --all --pid "${endingPid[$how]}" --name "Rozed Evoruzod" |
                head -1)
        done
        sleep "$at"
        for how in $endings; do
            endingStart[$how]=$(nowMs)
            if [ "$how" = close ]; then "$closer" "${endingWindow[$how]}"; else kill -"$how" "${endingPid[$how]}"; fi
        done
        for how in $endings; do
            wait "${endingPid[$how]}"
            rc=$?
            took=$(($(nowMs) - endingStart[$how]))
            figures="$figures $how@${at}s=${took}ms"
            [ "$rc" -eq 0 ] || fail "$how at $at s: rozed exited $rc: $(cat "$work/ending-$how.err")"
            [ "$took" -le "$endBoundMs" ] || fail "$how at $at s into the introduction: the program took $took ms to end"
        done
    done
    echo "from the close or the signal to the exit:$figures"
    # A SIGHUP right after the Enter of a save: the save finishes, then the program ends.
    rm -f "$saves"/game6.*
    start "hang-up during a save" --mute
    send space 3 H e r o Return 2 6 Return
    kill -HUP "$pid"
    finish "hang-up during a save"
    [ -f "$saves/game6.sav" ] && [ -f "$saves/game6.obj" ] || fail "hang-up: the save was lost to the signal"
    # Keys typed during the introduction, then a close: the keys are read
    # without the pauses between them, and the program ends at once.
    start "keys then a close" --mute
    sleep 0.5
    send space 3 H e r o
    started=$(nowMs)
    kill -TERM "$pid"
    finish "keys then a close"
    took=$(($(nowMs) - started))
    [ "$took" -le "$endBoundMs" ] || fail "keys waiting at a close: the program took $took ms to end"
    # --- end of the block on ending at once
    kill "$server"
    exit $((failures > 0))
) &
ends=$!
(
    ownDisplay d || exit 1
    # --- The window's notes: three F12 presses within a second make three
    # files; in full screen, where no title bar shows, F12 and Ctrl+M say so on
    # a band over the picture, which stays out of the screenshot.
    rm -f "$saves"/rozed-*.png "$HOME/.config/rozed-evoruzod/settings"
    start "the window's notes" --raw-screenshots --mute
    # The question after a save: a screen that keeps still (the title moves,
    # and in the land a monster may come).
    send space 3 H e r o Return 2 5 Return
    for _ in $(seq 100); do [ -f "$saves/game5.obj" ] && break; sleep 0.2; done
    sleep 1
    send F12 F12 F12
    sleep 0.5
    [ "$(ls "$saves"/rozed-*.png 2> /dev/null | wc -l)" -eq 3 ] ||
        fail "three F12 presses made $(ls "$saves"/rozed-*.png 2> /dev/null | wc -l) screenshots, not three"
    if [ -n "$closer" ]; then
        band() { "$closer" "$window" 60; }
        sleep 3  # the notes of those screenshots pass
        send F11
        sleep 1
        still=$(band)
        send ctrl+m
        sleep 0.3
        [ "$(band)" != "$still" ] || fail "in full screen Ctrl+M showed nothing over the picture"
        rm -f "$saves"/rozed-*.png
        send F12
        sleep 0.3
        shot=$(ls "$saves"/rozed-*.png 2> /dev/null | head -n 1)
        # The screenshot is the game's screen: the same with the band as after it.
        sleep 3.5
        [ "$(band)" = "$still" ] || fail "in full screen the band was still over the picture after three seconds"
        send F12
        sleep 0.3
        later=$(ls "$saves"/rozed-*.png 2> /dev/null | grep -vxF "$shot" | head -n 1)
        [ -n "$shot" ] && [ -n "$later" ] && cmp -s "$shot" "$later" ||
            fail "the band over the picture reached the screenshot ($shot, $later)"
    else
        echo "no g++ or X11 headers: the band over the picture is not looked at"
    fi
    kill -TERM "$pid"
    finish "the window's notes"
    rm -f "$saves"/rozed-*.png "$HOME/.config/rozed-evoruzod/settings"
    # --- end of the block on the window's notes
    kill "$server"
    exit $((failures > 0))
) &
notes=$!

# Two groups of windows side by side, each waiting through the title's
# music on its own: the recorded games on this display, and the rest, in a
# home of their own, on a second Xvfb (two windows on one display would take
# the keyboard's focus from each other).
(
    # A recorded game: the title, a new player, a save as game 7.
    start window --record "$work/game.keys" --raw-screenshots
    send space 3 H e r o Return 2 7 Return
    shotAtQuit window 7
    [ "$(stat -c %a "$saves")" = 700 ] || fail "the saves directory is not private"

    # A recorded game that loads game 7: the recording carries it, for the replay
    # to put in place. It saves again, as game 9.
    start loaded --record "$work/loaded.keys" --raw-screenshots
    send space 4 7 Return
    waitFor 20 grep -q "^{saved-game=7 sav=" "$work/loaded.keys" || fail "loaded: game 7 was not loaded"
    send 2 9 Return
    shotAtQuit loaded 9
    grep -q "^{saved-game=7 sav=" "$work/loaded.keys" || fail "loaded: the recording does not name game 7: $(cat "$work/loaded.keys")"
    exit $((failures > 0))
) &
recorded=$!
(
    ownDisplay b || exit 1
    # A close right after the Enter of a save: the save finishes, then the program ends.
    start closing
    send space 3 H e r o Return 2 8 Return
    kill -TERM "$pid"
    finish closing
    [ -f "$saves/game8.sav" ] && [ -f "$saves/game8.obj" ] || fail "closing: the save was lost to the close"

    # The window as a task bar sees it: the menu entry's name as its class, and
    # an icon of its own. F12 saves the 4:3 picture the window shows and says
    # where in the title bar, for three seconds. --mute never tries the sound.
    id=org.rozedevoruzod.RozedEvoruzod
    start "the window's details" --mute
    classIs() { [ "$(xprop -id "$window" WM_CLASS)" = "WM_CLASS(STRING) = \"$id\", \"$id\"" ]; }
    hasIcon() { xprop -id "$window" _NET_WM_ICON | head -n 1 | grep -Eq "Icon \((32 x 32|64 x 64)\)"; }
    waitFor 10 classIs || fail "the window's class is $(xprop -id "$window" WM_CLASS), not $id"
    waitFor 10 hasIcon || fail "the window has no icon: $(xprop -id "$window" _NET_WM_ICON | head -n 1)"
    waitFor 10 viewable || fail "the window was never shown"
    send F12
    waitFor 10 titleStarts "Screenshot saved: " || fail "after F12 the title bar says \"$(xdotool getwindowname "$window")\""
    shot=$(ls "$saves"/rozed-*.png 2> /dev/null | head -n 1)
    [ "$(xdotool getwindowname "$window")" = "Screenshot saved: $shot" ] ||
        fail "after F12 the title bar says \"$(xdotool getwindowname "$window")\", not where $shot is"
    # The picture at the window's size: 960 x 720, the default.
    read -r w h < <(od -An -tu1 -j16 -N8 "$shot" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w x $h" = "960 x 720" ] || fail "the screenshot is $w x $h, not the window's 960 x 720"
    # The note goes after its three seconds.
    waitFor 10 titleIs "Rozed Evoruzod (muted: Ctrl+M)" ||
        fail "ten seconds after F12 the title bar still says \"$(xdotool getwindowname "$window")\""
    rm -f "$saves"/rozed-*.png
    kill -TERM "$pid"
    finish "the window's details"
    grep -q "no sound" "$work/the window's details.err" && fail "--mute: spoke of the sound: $(cat "$work/the window's details.err")"

    # A game whose data is damaged says so, with nothing about the sound before it.
    mkdir "$work/damaged"
    cp -r "$data"/. "$work/damaged"
    rm "$work/damaged/title.dat"
    "$rozed" --data "$work/damaged" 2> "$work/damaged.err" &
    pid=$!
    window=$(timeout 20 xdotool search --sync --pid "$pid" --name "Rozed Evoruzod" | head -1)
    # The window goes with the key's press, so its release finds no window. A
    # press that comes before the game reads keys is read when it does; one the
    # window could not take yet is pressed again.
    ended() { ! kill -0 "$pid" 2> /dev/null || grep -q '^[0-9]* ([^)]*) Z' "/proc/$pid/stat" 2> /dev/null; }
    for _ in $(seq 20); do
        xdotool key --window "$window" space 2> /dev/null
        waitFor 1 ended && break
    done
    wait "$pid"
    [ $? -eq 1 ] || fail "the damaged data did not end the game with status 1"
    head -n 1 "$work/damaged.err" | grep -q "^rozed: title.dat" || fail "the damaged data: $(cat "$work/damaged.err")"
    grep -q "no sound" "$work/damaged.err" && fail "the damaged data: spoke of the sound first: $(cat "$work/damaged.err")"

    # A remembered size larger than the display opens no larger than the display.
    mkdir -p "$HOME/.config/rozed-evoruzod"
    printf 'window-width = 16384\nwindow-height = 16384\n' > "$HOME/.config/rozed-evoruzod/settings"
    start "a huge remembered size"
    waitFor 10 viewable || fail "a huge remembered size: the window was never shown"
    read -r w h < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ {split($2, g, "x"); print g[1], g[2]}')
    [ "$w" -le 1024 ] && [ "$h" -le 768 ] || fail "a remembered 16384 x 16384 opened at $w x $h on a 1024 x 768 display"
    kill -TERM "$pid"
    finish "a huge remembered size"
    rm "$HOME/.config/rozed-evoruzod/settings"

    settings="$HOME/.config/rozed-evoruzod/settings"
    fullscreen "full screen without a window manager"
    grep -q "fullscreen = yes" "$settings" || fail "full screen was not remembered"
    start "remembered full screen"
    waitFor 10 geometryIs "$full" || fail "a remembered full screen started at $(geometry)"
    drawn || fail "nothing drawn in a remembered full screen"
    kill -TERM "$pid"
    finish "remembered full screen"
    rm "$settings"
    if command -v openbox > /dev/null; then
        openbox > /dev/null 2>&1 &
        wm=$!
        managing() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id"; }
        waitFor 10 managing || fail "openbox did not start"
        fullscreen "full screen under openbox"
        kill "$wm"
    else
        echo "no openbox here: full screen tried without a window manager only"
    fi
    kill "$server"
    exit $((failures > 0))
) &
others=$!
wait "$recorded" || failures=$((failures + 1))
wait "$others" || failures=$((failures + 1))
wait "$ends" || failures=$((failures + 1))
wait "$notes" || failures=$((failures + 1))


exit $((failures > 0))
INSIDE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inside.sh" "$rozed" "$data" "$work" || exit 1

# The recording replays in the headless driver to the same screen and the same saved game.
saves="$HOME/.local/share/rozed-evoruzod/saves"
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
# The game that loaded game 7 carries it: from the recording alone it ends
# on the window's screen, with the window's game 9; so it does where game 7 is.
mkdir "$work/nothing"
"$headless" --data "$data" --saves "$work/nothing" --keys "$work/loaded.keys" --screen "$work/alone.png" ||
    { echo "FAIL: the replay from the recording alone did not run"; failures=1; }
for f in game7.sav game7.obj game9.sav game9.obj; do
    cmp -s "$saves/$f" "$work/nothing/$f" || { echo "FAIL: the replay from the recording alone: $f differs"; failures=1; }
done
cmp -s "$work/loaded.png" "$work/alone.png" ||
    { echo "FAIL: the replay from the recording alone differs from the window's"; failures=1; }
# The recording names the command that replays it, with the data the game read.
head -n 1 "$work/loaded.keys" | grep -qF "Replay it with: rozed-headless --data $data --saves EMPTY_DIR --keys $work/loaded.keys" ||
    { echo "FAIL: the recording's first line: $(head -n 1 "$work/loaded.keys")"; failures=1; }
mkdir "$work/with7"
cp "$saves/game7.sav" "$saves/game7.obj" "$work/with7/"
"$headless" --data "$data" --saves "$work/with7" --keys "$work/loaded.keys" --screen "$work/loaded-replay.png" ||
    { echo "FAIL: the replay with game 7 did not run"; failures=1; }
for f in game9.sav game9.obj; do
    cmp -s "$saves/$f" "$work/with7/$f" || { echo "FAIL: the replay's $f differs"; failures=1; }
done
cmp -s "$work/loaded.png" "$work/loaded-replay.png" ||
    { echo "FAIL: the replay with game 7 differs from the window's"; failures=1; }
[ "$failures" -eq 0 ] && echo "rozed in a window: recorded, replayed alike, saves kept through a close"
exit "$failures"
