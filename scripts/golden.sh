#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every output of the headless driver for a fixed set of runs, written into
# OUTDIR, so that two builds can be compared byte for byte (diff -r) after a
# change that must keep the game's behaviour: the fight scripts, seeded
# random walks, a saved game's load, the whole atlas and the autoplayer's
# seeds.
#
#   scripts/golden.sh BUILD_DIR OUTDIR [AUTOPLAY_SEEDS]
#
# Each run leaves its screen, text, transcript, state, sound log, recording,
# saved files, stdout, stderr and exit status. The autoplayer's line is kept
# without its real time, which no two runs share.
set -euo pipefail
build=$(cd "$1" && pwd)
out=$2
seeds=${3:-20}
here=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
data=$build/data

# A run of the driver with every output; $1 names it, $2 is the key file,
# the rest goes to the driver.
run() {
    local name=$1 keys=$2
    shift 2
    local dir=$out/$name
    mkdir -p "$dir/saves"
    if [ -d "$dir.saves" ]; then cp -r "$dir.saves/." "$dir/saves/" && rm -rf "$dir.saves"; fi
    local status=0
    "$build/rozed-headless" --data "$data" --saves "$dir/saves" --keys "$keys" --screen "$dir/screen.png" \
        --text "$dir/text" --transcript "$dir/transcript" --state "$dir/state.json" --sound "$dir/sound" \
        --record "$dir/record" "$@" > "$dir/stdout" 2> "$dir/stderr" || status=$?
    echo "$status" > "$dir/status"
    # The recording names the program and its version, which the runs share.
    [ -f "$dir/record" ] || true
}

for script in "$here"/tests/scripts/*.keys; do
    name=$(basename "$script" .keys)
    if [ "$name" = win-from-a-saved-game ]; then
        mkdir -p "$out/$name.saves"
        cp "$here"/tests/fixtures/game8.* "$out/$name.saves/"
    fi
    run "$name" "$script" --seed 7
done

# Seeded walks: random keys a player could press, from a fixed generator.
keysOfWalk() {
    awk -v seed="$1" -v count="$2" 'BEGIN {
        srand(seed)
        n = split("{left} {right} {up} {down} {space} {enter} a f w t e c d s i u x 1 2 3 4 5 6 7 8 9 0 y n r l q {idle} {backspace}", k, " ")
        printf "{space} 3 Walker {enter}\n"
        for (i = 0; i < count; i++) {
            j = int(rand() * n) + 1
            r = int(rand() * 8) + 1
            if (k[j] ~ /^\{(left|right|up|down)\}$/) printf "%s*%d} ", substr(k[j], 1, length(k[j]) - 1), r * 4
            else printf "%s ", k[j]
            if (i % 16 == 15) printf "\n"
        }
    }'
}
for walk in 1 2 3 4 5 6 7 8 9 10 11 12; do
    keysOfWalk "$walk" 3000 > "$out/walk-$walk.keys"
    run "walk-$walk" "$out/walk-$walk.keys" --seed "$walk"
done

# The recording of a walk replays to the same outputs.
run replay-walk-3 "$out/walk-3/record"

"$build/rozed-headless" --data "$data" --atlas "$out/atlas" > "$out/atlas.stdout" 2> "$out/atlas.stderr" ||
    echo "$?" > "$out/atlas.status"

for seed in $(seq 1 "$seeds"); do
    "$build/rozed-autoplay" --data "$data" --seed "$seed" 2>&1 | sed 's/ real=[0-9.]*s//' > "$out/autoplay-$seed" || true
done
echo "golden outputs in $out"
