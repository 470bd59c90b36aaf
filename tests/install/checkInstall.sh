#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix, checks that everything a desktop
# needs is there and valid, runs the installed program, and plays a start of
# the game from the installed data alone. The layout is the one the build
# was configured with: where the program, its data and the desktop's files
# go under the prefix (bin share/rozed-evoruzod share, or the games layout's
# games share/games/rozed-evoruzod share).
#   checkInstall.sh BUILD_DIR HEADLESS APP_ID VERSION BINDIR DATADIR DATAROOTDIR ICON_SIZE...
set -uo pipefail
build=$1 headless=$2 id=$3 version=$4 bin=$5 gamedata=$6 dataroot=$7
shift 7
sizes=("$@")
for dir in "$bin" "$gamedata" "$dataroot"; do
    case $dir in /*)
        echo "FAIL: $dir is absolute: an install into a scratch prefix cannot be checked"
        exit 1 ;;
    esac
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/rozed-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! cmake --install "$build" --prefix "$scratch/first" > "$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi
# Any prefix works: the program finds its data from where it stands, so the
# whole tree is moved before anything runs.
mv "$scratch/first" "$scratch/prefix"
prefix=$scratch/prefix
share=$prefix/$dataroot
data=$prefix/$gamedata
doc=$share/doc/rozed-evoruzod

for f in $bin/rozed $bin/rozed-headless $dataroot/man/man6/rozed-headless.6 $gamedata/data1 $gamedata/title.dat $gamedata/instruct.txt \
    $dataroot/applications/$id.desktop $dataroot/metainfo/$id.metainfo.xml $dataroot/man/man6/rozed.6 \
    $dataroot/doc/rozed-evoruzod/copyright $dataroot/doc/rozed-evoruzod/README; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/$bin/rozed" ] || fail "$bin/rozed is not executable"
# Only the game's own files: nothing a player left in the build's data.
leftovers=$(find "$data" \( -name 'game*.sav' -o -name 'game*.obj' -o -name 'game*.commit' -o -name '*.lock' \
    -o -name '*.png' \) -print)
[ -z "$leftovers" ] || fail "saved games or screenshots installed: $leftovers"
cmp -s "$build/data/data1" "$data/data1" || fail "data1 differs from the build's"
missing=$(comm -23 <(cd "$build/data" && find . -type f ! -name 'game*.sav' ! -name 'game*.obj' \
    ! -name 'game*.commit' ! -name '*.lock' ! -name '*.png' | sort) \
                   <(cd "$data" && find . -type f | sort))
[ -z "$missing" ] || fail "data files not installed:" $missing

# Icons: a PNG of the stated size in each hicolor directory.
for size in "${sizes[@]}"; do
    png=$share/icons/hicolor/${size}x${size}/apps/$id.png
    if [ ! -f "$png" ]; then fail "no icon at ${size}x${size}"; continue; fi
    # The width and height are the big-endian words at bytes 16 and 20.
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w x $h" = "$size x $size" ] || fail "icon ${size}x${size} is $w x $h"
done
grep -q "^Icon=$id$" "$share/applications/$id.desktop" || fail "the menu entry names another icon"
# A task bar matches the window (its WM_CLASS is the app id) to the entry.
grep -q "^StartupWMClass=$id$" "$share/applications/$id.desktop" || fail "the menu entry has no StartupWMClass=$id"
# The menu entry and the man page name the paths the build was configured
# to install to (the tree has moved since, so only their ends are known).
grep -q "^Exec=/.*/$bin/rozed$" "$share/applications/$id.desktop" || fail "the menu entry does not start $bin/rozed"
metainfo=$share/metainfo/$id.metainfo.xml
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo has no licence"
# What a software centre shows: a short summary, what the game holds, how it
# is played, who makes it, and this release.
summary=$(sed -n 's:.*<summary>\(.*\)</summary>.*:\1:p' "$metainfo")
[ ${#summary} -le 35 ] || fail "the metainfo's summary is longer than 35 characters: $summary"
grep -Eiq '^(a|an|the) ' <<< "$summary" && fail "the metainfo's summary starts with an article: $summary"
grep -q '<content_attribute id="drugs-alcohol">mild</content_attribute>' "$metainfo" ||
    fail "the metainfo's content rating leaves out the pub's ale"
grep -q '<control>gamepad</control>' "$metainfo" || fail "the metainfo does not say a gamepad plays"
grep -q '<developer id=' "$metainfo" || fail "the metainfo names no developer"
grep -q "<release version=\"$version\" date=" "$metainfo" || fail "the metainfo's releases leave out $version"
grep -q '<prefix>' "$share/man/man6/rozed.6" && fail "the man page says <prefix> rather than the installed paths"
grep -q "^\.I /.*/$bin/rozed$" "$share/man/man6/rozed.6" || fail "the man page's FILES does not name $bin/rozed"
grep -q "^\.I /.*/$gamedata/$" "$share/man/man6/rozed.6" || fail "the man page's FILES does not name $gamedata"
grep -q "^License: MIT" "$doc/copyright" || fail "the copyright file names no licence"
# The metainfo is CC0 (its metadata_license), and the copyright file says so.
grep -Pzq 'Files: [^\n]*metainfo[^\n]*\nCopyright: [^\n]*\nLicense: CC0-1\.0\n' "$doc/copyright" ||
    fail "the copyright file has no CC0-1.0 stanza for the metainfo"
# The README that goes along is the player's, not the developer's.
grep -q 'cmake\|ctest\|HACKING' "$doc/README" && fail "the installed README is the developer's"
grep -q 'rozed --record' "$doc/README" || fail "the installed README does not tell a player how to report a bug"
grep -q "rozed-evoruzod $version" "$share/man/man6/rozed.6" || fail "the man page does not carry version $version"

# The validators of the desktop and of the software centres.
desktop-file-validate "$share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"

# The installed program, from a directory with no data in it, with a home of
# its own so it leaves nothing behind.
export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/data XDG_CONFIG_HOME=$scratch/home/config
mkdir -p "$HOME"
out=$(cd / && timeout 10 "$prefix/$bin/rozed" --version 2>&1)
status=$?
[ $status -eq 0 ] && [ "$out" = "rozed-evoruzod $version" ] ||
    fail "rozed --version gave status $status and \"$out\", not \"rozed-evoruzod $version\""
# Every option the program lists in its usage has its place in the man page.
usage=$(timeout 10 "$prefix/$bin/rozed" --help 2>&1)
status=$?
[ $status -eq 0 ] || fail "rozed --help gave status $status"
for option in $(grep -oE -- '--[a-z][a-z-]*' <<< "$usage" | sort -u); do
    grep -qF -- "${option//-/\\-}" "$share/man/man6/rozed.6" || fail "the man page leaves out $option"
done

# --help ends with the paths this run would use: the installed data, even
# with a "data" directory beside the program (a build tree's, never an
# install's), and saves in a directory of their own.
mkdir "$prefix/$bin/data" && cp "$data/data1" "$prefix/$bin/data/"
paths=$(cd / && timeout 10 "$prefix/$bin/rozed" --help 2>&1 | tail -n 3)
grep -qxF "  data      $(realpath "$data")" <<< "$paths" || fail "the installed rozed does not take its installed data: $paths"
grep -qxF "  saves     $XDG_DATA_HOME/rozed-evoruzod/saves" <<< "$paths" ||
    fail "the installed rozed does not keep its saves in a directory of their own: $paths"
rm -r "$prefix/$bin/data"

# With the dummy display asked for by name the game starts and waits for
# keys: still running when the timeout ends it, and having said nothing of a
# file it could not read, means it found its data.
(cd / && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 3 "$prefix/$bin/rozed" --saves "$scratch/saves" \
    > "$scratch/rozed.log" 2>&1)
status=$?
if [ $status -ne 124 ] || grep -Eiq 'cannot|not found|missing|damaged' "$scratch/rozed.log"; then
    sed 's/^/    /' "$scratch/rozed.log"
    fail "the installed rozed did not start the game (status $status)"
fi

# A start of the game, reading only the installed data: title, then the menu.
before=$(cd "$data" && ls -l --time-style=+%s.%N)
mkdir -p "$scratch/saves"
if ! (cd / && "$headless" --data "$data" --saves "$scratch/saves" --type '{space}' \
    --text "$scratch/start.txt" --screen "$scratch/start.png"); then
    fail "the headless start against the installed data"
elif ! grep -q '\*\*\* MENU \*\*\*' "$scratch/start.txt"; then
    fail "the headless start did not reach the menu"
fi
[ "$before" = "$(cd "$data" && ls -l --time-style=+%s.%N)" ] ||
    fail "the installed data directory changed during play"

[ $failures -eq 0 ] && echo "installed, validated and played from $prefix"
exit $((failures > 0))
