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
expect 0 "usage: rozed" "$rozed" -h
# --help ends with where this run would find and keep its files.
paths=$(env HOME="$work/home" XDG_DATA_HOME= XDG_CONFIG_HOME= "$rozed" --data "$data" --help | tail -n 4)
[ "$paths" = "On this machine:
  data      $(realpath "$data")
  saves     $work/home/.local/share/rozed-evoruzod/saves
  settings  $work/home/.config/rozed-evoruzod/settings" ] || fail "--help does not end with the paths: $paths"
expect 2 "rozed: unknown option --bogus" "$rozed" --bogus x
expect 2 "usage: rozed" "$rozed" --bogus
expect 2 "rozed: --mute takes no value" "$rozed" --mute=yes
expect 2 "rozed: --record needs a value (FILE)" "$rozed" --record
expect 2 "unexpected argument \"play\"" "$rozed" play
expect 2 "rozed: --saves needs a value" "$rozed" --saves=
# No display: it says so and stops, rather than running unseen.
expect 1 "cannot open a window: no display found" "$rozed" --data "$data"
expect 1 "cannot open a window: no display found" "$rozed" --data="$data" --saves "$work/saves"
# The program alone, far from its data: it says where it looked and what to
# do. Out of its build tree it looks where an install keeps the data, never
# in a "data" beside it.
mkdir "$work/games"
cp "$rozed" "$work/games/rozed"
expect 1 "Looked in:" "$work/games/rozed"
expect 1 "$work/share/games/rozed-evoruzod" "$work/games/rozed"
expect 1 "give its directory with --data DIR" "$work/games/rozed"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$work/games/rozed" 2>&1)
grep -qF "$work/games/data" <<< "$out" && fail "an installed rozed looks for data beside itself: $out"
rm -r "$work/games"
expect 1 "holds no game data" "$rozed" --data "$work"
# A run that cannot open its window makes nothing: no saves directory, no
# recording, nothing under HOME; and says nothing of the sound it never tried.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME="$work/home" XDG_DATA_HOME= XDG_CONFIG_HOME= \
    "$rozed" --data "$data" --record "$work/bug.keys" 2>&1)
[ ! -e "$work/saves" ] && [ ! -e "$work/home" ] && [ ! -e "$work/bug.keys" ] ||
    fail "a run without a window made files: $(find "$work" -mindepth 1 -maxdepth 3 ! -name rozed)"
grep -q "no sound" <<< "$out" && fail "a run without a window spoke of the sound: $out"

# Saved games and a screenshot an older build kept in the user's data
# directory itself move into its saves directory at the first start, on a
# dummy display; a name the saves directory already has stays where it was.
old=$work/mover/.local/share/rozed-evoruzod
mkdir -p "$old" && mkdir -m 700 "$old/saves"
for f in game3.sav game3.obj rozed-20261218-120000.png; do echo "old $f" > "$old/$f"; done
echo "old game4.sav" > "$old/game4.sav"
echo "new game4.sav" > "$old/saves/game4.sav"
said=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$work/mover" XDG_DATA_HOME= XDG_CONFIG_HOME= \
    timeout 1 "$rozed" --data "$data" 2>&1 > /dev/null)
for f in game3.sav game3.obj rozed-20261218-120000.png; do
    [ "$(cat "$old/saves/$f" 2> /dev/null)" = "old $f" ] && [ ! -e "$old/$f" ] || fail "$f did not move into saves/"
done
[ "$(cat "$old/saves/game4.sav")" = "new game4.sav" ] && [ "$(cat "$old/game4.sav")" = "old game4.sav" ] ||
    fail "a saved game was moved over one the saves directory had"
grep -qF "left $old/game4.sav where it was" <<< "$said" || fail "the game did not say it left game4.sav: $said"
rm -rf "$work/mover"

# Hostile settings files, each on a dummy display: the game starts at once
# with the defaults (or the lines it can take), and says in one line what it
# ignored (nothing for a byte-order mark, which is skipped, or for a link to
# a settings file kept elsewhere, which is followed).
config=$work/config/rozed-evoruzod
mkdir -p "$config"
# settings CASE EXPECTED-LINE [AS...]: starts the game for a second with the
# settings as made (as another user, if given), and removes them.
settings() {
    local name=$1 said=$2 err
    shift 2
    err=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
        timeout 1 "$@" "$rozed" --data "$data" --saves "$work/saves/$name" 2>&1 > /dev/null)
    [ $? -eq 124 ] || fail "$name: the game did not keep running: $err"
    if [ -z "$said" ]; then
        [ -z "$err" ] || fail "$name: said \"$err\""
    elif [[ $said == line* ]]; then
        [ "$err" = "rozed: in the settings in $config/settings, $said: that line is passed over, and kept" ] ||
            fail "$name: said \"$err\""
    else
        [ "$err" = "rozed: ignoring the settings in $config/settings: $said" ] || fail "$name: said \"$err\""
    fi
    rm -rf "$config/settings"
}
mkfifo "$config/settings"
settings "a FIFO" "it is not a regular file"
truncate -s 1G "$config/settings"
settings "a huge file" "it is larger than 64 KiB"
printf '\xEF\xBB\xBFfullscreen = no\n' > "$config/settings"
settings "a byte-order mark" ""
printf 'mute = yes\nfullscreen = sometimes\n' > "$config/settings"
settings "a bad value" 'line 2: `fullscreen` wants yes or no'
ln -s /etc/passwd "$config/settings"
settings "a link to another kind of file" "line 1 is not a setting (name = value)"
printf 'mute = yes\n' > "$work/dotfiles-settings"
ln -s "$work/dotfiles-settings" "$config/settings"
settings "a link to a settings file" ""
mkdir "$config/settings"
settings "a directory" "it is not a regular file"
# An unreadable file: root reads any file, so root tries it as nobody.
printf 'mute = yes\n' > "$config/settings"
chmod 000 "$config/settings"
if [ "$(id -u)" -ne 0 ]; then
    settings "an unreadable file" "Permission denied"
elif command -v setpriv > /dev/null && id nobody > /dev/null 2>&1; then
    chmod 755 "$work" "$work/config" "$config"
    chmod 1777 "$work/saves"
    settings "an unreadable file" "Permission denied" setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups
else
    echo "no setpriv or no user nobody: an unreadable settings file is not tried as root"
fi

[ "$failures" -eq 0 ] && echo "rozed's command line: all well"
exit $((failures > 0))
