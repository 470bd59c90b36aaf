#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A save of game 7 (old pair: the fixture game8, new pair: the fixture game1)
# run under strace, once for every system call the save makes, with that one
# call killing the game (SIGKILL) or failing with EIO or ENOSPC. After each
# run the game loads game 7 and the pair must be wholly old or wholly new;
# after a failure, "saved..." must mean new and "save failed..." old. A
# second clean save must leave no temporary and no commit record behind.
# Where a kill left the save to be finished by the next load, that load is
# run with each of its calls killed or failed in turn, and the load after it
# must find the new pair.
#
#   injectSaveFaults.sh HEADLESS DATA_DIR FIXTURES_DIR
set -uo pipefail
headless=$1 data=$2 fixtures=$3
skip=77
if ! command -v strace > /dev/null; then
    echo "SKIPPED: strace is not installed (apt-get install strace); no faults were injected"
    exit $skip
fi
if ! strace -o /dev/null true 2> /dev/null; then
    echo "SKIPPED: strace cannot trace here (ptrace is not allowed); no faults were injected"
    exit $skip
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
save_keys='{space} 4 1 {enter} 2 7 {enter} no {enter}'
load_keys='{space} 4 7 {enter}'

fresh() {
    rm -rf "$work/d"
    cp -r "$data" "$work/d"
    cp "$fixtures/game1.sav" "$fixtures/game1.obj" "$work/d/"
    cp "$fixtures/game8.sav" "$work/d/game7.sav"
    cp "$fixtures/game8.obj" "$work/d/game7.obj"
}

# Which pair game 7 is once the game has loaded it: old, new, or what is wrong.
loaded_pair() {
    timeout 20 "$headless" --data "$work/d" --type "$load_keys" --transcript "$work/load.txt" > /dev/null 2>&1
    local status=$?
    if [ $status -ne 0 ]; then echo "the load exited with $status"; return; fi
    if grep -q "load failed" "$work/load.txt"; then echo "load failed"; return; fi
    if cmp -s "$work/d/game7.sav" "$fixtures/game8.sav" && cmp -s "$work/d/game7.obj" "$fixtures/game8.obj"; then
        echo old
    elif cmp -s "$work/d/game7.sav" "$fixtures/game1.sav" && cmp -s "$work/d/game7.obj" "$fixtures/game1.obj"; then
        echo new
    else
        echo "a mixed pair"
    fi
}

# The next save of game 7 cleans up: only the pair is left.
left_over() {
    timeout 20 "$headless" --data "$work/d" --type "$save_keys" > /dev/null 2>&1
    (cd "$work/d" && ls -A | grep '^game7\.' | grep -v -x -e game7.sav -e game7.obj | tr '\n' ' ')
}

# The system calls of the first use of game 7's files in a traced run: from
# the opening of the saves directory (the data directory here) before them
# to the closing of it.
find_points() {
    awk -v dir="$work/d" '
        { sub(/^[0-9]+ +/, ""); name = $0; sub(/\(.*/, "", name); line[NR] = $0; call[NR] = name }
        /O_DIRECTORY/ && index($0, "openat(AT_FDCWD, \"" dir "\"") == 1 { opened = NR; fd = $NF }
        !first && /"game7\./ { first = opened }
        END {
            for (i = first; i <= NR; ++i) if (line[i] ~ "^close\\(" fd "\\)") { last = i; break }
            for (i = 1; i <= last; ++i) {
                if (call[i] ~ /^(mmap|munmap|brk|mprotect|futex|getpid|exit_group|\+\+\+)/) continue
                ++seen[call[i]]
                if (i >= first) print call[i], seen[call[i]]
            }
        }' "$1"
}

# Runs the game with one fault: run_faulty SYSCALL WHEN KIND KEYS TRANSCRIPT
run_faulty() {
    local inject="error=$3"
    [ "$3" = SIGKILL ] && inject="signal=SIGKILL"
    { timeout 20 strace -f -o /dev/null -e trace="$1" -e inject="$1:$inject:when=$2" \
        "$headless" --data "$work/d" --type "$4" --transcript "$5" --state "$work/faultyState.json" > /dev/null 2>&1; } 2> /dev/null
}

# The fields a load takes from each file of the pair, as the state shows them.
pair_fields() { grep -E '^  "(location|money|objectSlots)":' "$1"; }

# What the game holds after loading the new pair.
fresh
cp "$fixtures/game1.sav" "$work/d/game7.sav"
cp "$fixtures/game1.obj" "$work/d/game7.obj"
"$headless" --data "$work/d" --type "$load_keys" --state "$work/newState.json" > /dev/null 2>&1
pair_fields "$work/newState.json" > "$work/newFields"

fresh
strace -f -o "$work/trace" "$headless" --data "$work/d" --type "$save_keys" > /dev/null 2>&1
find_points "$work/trace" > "$work/points"
if [ ! -s "$work/points" ]; then
    echo "FAILED: the clean save made no system calls that could be found"
    exit 1
fi

# What a power loss could undo is made to last in order: each new file is
# synced before it is closed, their names before the record's, the record
# before the moves, the moves before the record goes.
order=$(awk -v saves="$work/d" '
    { sub(/^[0-9]+ +/, "") }
    /O_DIRECTORY/ && index($0, "openat(AT_FDCWD, \"" saves "\"") == 1 { dir = $NF }
    /^openat\(.*"game7\.[a-z]+\.[0-9]+\.tmp", O_WRONLY\|O_CREAT/ {
        name = $0; sub(/^[^"]*"game7\./, "", name); sub(/\..*/, "", name); file[$NF] = name; printf "write %s ", name }
    /^fsync\(/ { fd = $0; sub(/^fsync\(/, "", fd); sub(/\).*/, "", fd)
        if (fd == dir) printf "sync dir "; else if (fd in file) printf "sync %s ", file[fd] }
    /^close\(/ { fd = $0; sub(/^close\(/, "", fd); sub(/\).*/, "", fd)
        if (fd in file) { printf "close %s ", file[fd]; delete file[fd] } }
    /^renameat\(/ { name = $0; sub(/.*, "game7\./, "", name); sub(/".*/, "", name); printf "move %s ", name }
    /^unlinkat\(.*"game7\.commit", / { printf "drop commit" }' "$work/trace")
expected="write sav sync sav close sav write obj sync obj close obj write commit sync commit close commit sync dir \
move commit sync dir move sav move obj sync dir drop commit"
if [ "$order" != "$expected" ]; then
    echo "FAILED: the save's steps are not made to last in order:"
    echo "  found:    $order"
    echo "  expected: $expected"
    exit 1
fi
echo "a clean save made each step last before the next: $order"

failures=0
loadRuns=0
declare -A tried results
while read -r syscall when; do
    for kind in SIGKILL EIO ENOSPC; do
        fresh
        rm -f "$work/save.txt"
        run_faulty "$syscall" "$when" $kind "$save_keys" "$work/save.txt"
        status=$?
        # A save killed after its record was in place: the load that finishes
        # it is itself killed or failed at each of its calls.
        if [ $kind = SIGKILL ] && [ -e "$work/d/game7.commit" ]; then
            rm -rf "$work/crashed" && cp -r "$work/d" "$work/crashed"
            strace -f -o "$work/loadTrace" "$headless" --data "$work/d" --type "$load_keys" > /dev/null 2>&1
            find_points "$work/loadTrace" > "$work/loadPoints"
            rm -rf "$work/d" && cp -r "$work/crashed" "$work/d"
            while read -r loadCall loadWhen; do
                for loadKind in SIGKILL EIO ENOSPC; do
                    rm -rf "$work/d" && cp -r "$work/crashed" "$work/d"
                    rm -f "$work/faultyLoad.txt" "$work/faultyState.json"
                    run_faulty "$loadCall" "$loadWhen" $loadKind "$load_keys" "$work/faultyLoad.txt"
                    # A load that went through holds the new pair, not a mix.
                    if [ -s "$work/faultyState.json" ] && ! grep -q "load failed" "$work/faultyLoad.txt" &&
                        ! pair_fields "$work/faultyState.json" | cmp -s - "$work/newFields"; then
                        echo "FAULT: the load with $loadCall call $loadWhen failed ($loadKind) holds another pair"
                        failures=$((failures + 1))
                    fi
                    pair=$(loaded_pair)
                    loadRuns=$((loadRuns + 1))
                    if [ "$pair" != new ]; then
                        echo "FAULT: save killed at $syscall call $when, its load at $loadCall call $loadWhen ($loadKind): $pair"
                        failures=$((failures + 1))
                    fi
                done
            done < "$work/loadPoints"
            rm -rf "$work/d" && cp -r "$work/crashed" "$work/d"
        fi
        said=killed
        if [ $kind != SIGKILL ]; then
            said="no message"
            grep -q "^saved\.\.\.$" "$work/save.txt" 2> /dev/null && said=saved
            grep -q "^save failed\.\.\.$" "$work/save.txt" 2> /dev/null && said=failed
        fi
        pair=$(loaded_pair)
        fault=""
        case "$kind/$said/$pair" in
            SIGKILL/killed/old | SIGKILL/killed/new | E*/saved/new | E*/failed/old) ;;
            *) fault="said '$said' (exit $status), the load found: $pair" ;;
        esac
        if [ -z "$fault" ]; then
            rest=$(left_over)
            [ -n "$rest" ] && fault="the next save left $rest"
        fi
        tried[$syscall]=$((${tried[$syscall]:-0} + 1))
        key="$syscall/$kind"
        if [ $kind = SIGKILL ]; then result=$pair; else result=$said; fi
        results[$key]="${results[$key]:-} $result"
        if [ -n "$fault" ]; then
            echo "FAULT: $syscall call $when, $kind: $fault"
            failures=$((failures + 1))
        fi
    done
done < "$work/points"

points=$(wc -l < "$work/points")
echo "injection points: $points system calls of the save, each killed, failed with EIO and with ENOSPC ($((points * 3)) runs)"
printf '%-12s %6s  %-22s %-24s %-24s\n' syscall points "kill: pair after" "EIO: message" "ENOSPC: message"
for syscall in $(cut -d' ' -f1 "$work/points" | sort -u); do
    summary() { tr ' ' '\n' <<< "${results[$1]}" | grep -v '^$' | sort | uniq -c | awk '{printf "%s %s ", $1, $2}'; }
    printf '%-12s %6s  %-22s %-24s %-24s\n' "$syscall" "$(grep -c "^$syscall " "$work/points")" \
        "$(summary "$syscall/SIGKILL")" "$(summary "$syscall/EIO")" "$(summary "$syscall/ENOSPC")"
done
if [ $failures -ne 0 ]; then
    echo "FAILED: $failures of $((points * 3)) runs"
    exit 1
fi
echo "and $loadRuns runs of a load finishing a killed save, each with one call killed or failed: all ended in the new pair"
echo "passed: every run left the old pair or the new one, as its message said"
