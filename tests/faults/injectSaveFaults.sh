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
# Then the cases where nothing may be written, or no flock can be had:
# - two copies saving game 7 at once with flock failing ENOLCK (a lockless
#   network mount), the first held (stopped by strace at an exact call) while
#   the second starts: 100 rounds of the interleaving that would mix the pair
#   if nothing locked, and a round for each call of the first's save, the
#   first held just before it: the pair left is always one copy's, never mixed;
# - the commit point's double fault, the sync after the record's rename
#   failing EIO and every unlink (and the moves) then failing EROFS: the
#   message and the next load agree with docs/faithfulness.md;
# - a read-only directory holding a save cut short, and a game7.commit that
#   is a directory or cannot be read: the load decides from what it reads,
#   and the next save and load leave nothing stuck.
#
#   injectSaveFaults.sh HEADLESS DATA_DIR FIXTURES_DIR [PART [K/N]]
#
# PART is `saves` (the save's calls, and the loads that finish a killed
# save), `copies` (two copies without flock), `others` (the rest), or `all`
# (the default: each in turn). K/N runs only the K-th of every N cases of the
# part, so that ctest runs the N shares side by side; every case is in one.
set -uo pipefail
headless=$1 data=$2 fixtures=$3 part=${4:-all} share=${5:-1/1}
shareIndex=${share%/*} shares=${share#*/}
case "$part" in saves | copies | others | all) ;; *) part="" ;; esac
if [ -z "$part" ] || ! [[ "$shareIndex" =~ ^[1-9][0-9]*$ && "$shares" =~ ^[1-9][0-9]*$ ]] ||
    [ "$shareIndex" -gt "$shares" ]; then
    echo "usage: injectSaveFaults.sh HEADLESS DATA_DIR FIXTURES_DIR [saves|copies|others|all [K/N]]" >&2
    exit 2
fi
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


# The cases of a part are numbered as they come; this run checks those of its share.
cases=0
mine() {
    local n=$cases
    cases=$((cases + 1))
    [ $((n % shares)) -eq $((shareIndex - 1)) ]
}
failures=0

# ---- the save's calls, each killed or failed ----
saveFaults() {
    cases=0
    # What a power loss could undo is made to last in order: each new file is
    # synced before it is closed, their names before the record's, the record
    # before the moves, the moves before the record goes.
    if mine; then
        local order expected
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
        expected="write sav sync sav close sav write obj sync obj close obj write commit sync commit close commit \
sync dir move commit sync dir move sav move obj sync dir drop commit"
        if [ "$order" != "$expected" ]; then
            echo "FAILED: the save's steps are not made to last in order:"
            echo "  found:    $order"
            echo "  expected: $expected"
            failures=$((failures + 1))
        else
            echo "a clean save made each step last before the next: $order"
        fi
    fi

    local saveRuns=0 loadRuns=0 saveFailures=0
    local syscall when kind status ours said pair fault rest key result loadCall loadWhen loadKind
    declare -A results=()
    while read -r syscall when; do
        for kind in SIGKILL EIO ENOSPC; do
            ours=no
            mine && ours=yes
            # A kill is run by every share: the loads that finish it are cases too.
            [ $ours = no ] && [ $kind != SIGKILL ] && continue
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
                while read -r loadCall loadWhen; do
                    for loadKind in SIGKILL EIO ENOSPC; do
                        mine || continue
                        rm -rf "$work/d" && cp -r "$work/crashed" "$work/d"
                        rm -f "$work/faultyLoad.txt" "$work/faultyState.json"
                        run_faulty "$loadCall" "$loadWhen" $loadKind "$load_keys" "$work/faultyLoad.txt"
                        # A load that went through holds the new pair, not a mix.
                        if [ -s "$work/faultyState.json" ] && ! grep -q "load failed" "$work/faultyLoad.txt" &&
                            ! pair_fields "$work/faultyState.json" | cmp -s - "$work/newFields"; then
                            echo "FAULT: the load with $loadCall call $loadWhen failed ($loadKind) holds another pair"
                            saveFailures=$((saveFailures + 1))
                        fi
                        pair=$(loaded_pair)
                        loadRuns=$((loadRuns + 1))
                        if [ "$pair" != new ]; then
                            echo "FAULT: save killed at $syscall call $when, its load at $loadCall call $loadWhen ($loadKind): $pair"
                            saveFailures=$((saveFailures + 1))
                        fi
                    done
                done < "$work/loadPoints"
                rm -rf "$work/d" && cp -r "$work/crashed" "$work/d"
            fi
            [ $ours = yes ] || continue
            saveRuns=$((saveRuns + 1))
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
            key="$syscall/$kind"
            if [ $kind = SIGKILL ]; then result=$pair; else result=$said; fi
            results[$key]="${results[$key]:-} $result"
            if [ -n "$fault" ]; then
                echo "FAULT: $syscall call $when, $kind: $fault"
                saveFailures=$((saveFailures + 1))
            fi
        done
    done < "$work/points"

    local points
    points=$(wc -l < "$work/points")
    echo "injection points: $points system calls of the save, each killed, failed with EIO and with ENOSPC" \
        "($((points * 3)) runs, $saveRuns of them here)"
    summary() { tr ' ' '\n' <<< "${results[$1]:-}" | grep -v '^$' | sort | uniq -c | awk '{printf "%s %s ", $1, $2}'; }
    printf '%-12s %6s  %-22s %-24s %-24s\n' syscall points "kill: pair after" "EIO: message" "ENOSPC: message"
    for syscall in $(cut -d' ' -f1 "$work/points" | sort -u); do
        printf '%-12s %6s  %-22s %-24s %-24s\n' "$syscall" "$(grep -c "^$syscall " "$work/points")" \
            "$(summary "$syscall/SIGKILL")" "$(summary "$syscall/EIO")" "$(summary "$syscall/ENOSPC")"
    done
    if [ $saveFailures -ne 0 ]; then
        echo "FAILED: $saveFailures runs"
        failures=$((failures + saveFailures))
        return
    fi
    echo "and $loadRuns runs of a load finishing a killed save, each with one call killed or failed: all ended in the new pair"
}

# ---- no flock: two copies at once ----
# The first copy loads game 8 and saves it as 7, the second starts a new
# game and saves that as 7; game 7 holds neither before. Each pair differs
# from the other in both files, so a mix shows.
first_keys='{space} 4 8 {enter} 2 7 {enter} no {enter}'
hero_keys='{space} 3 Hero {enter} 2 7 {enter} no {enter}'
both() {
    rm -rf "$work/d"
    cp -r "$data" "$work/d"
    cp "$fixtures/game8.sav" "$fixtures/game8.obj" "$work/d/"
    printf 'neither\r\n' > "$work/d/game7.sav"
    printf 'neither\r\n' > "$work/d/game7.obj"
}
both
timeout 20 "$headless" --data "$work/d" --type "$hero_keys" > /dev/null 2>&1
cp "$work/d/game7.sav" "$work/hero.sav"
cp "$work/d/game7.obj" "$work/hero.obj"
printf 'neither\r\n' > "$work/neither.sav"
cp "$work/neither.sav" "$work/neither.obj"

# Whose pair game 7 is on disk: neither's, the first's (game 8's), the
# second's (the hero's), or a mix.
whose_pair() {
    local f
    for f in neither:"$work/neither" first:"$fixtures/game8" second:"$work/hero"; do
        if cmp -s "$work/d/game7.sav" "${f#*:}.sav" && cmp -s "$work/d/game7.obj" "${f#*:}.obj"; then
            echo "${f%%:*}"
            return
        fi
    done
    echo mixed
}
said() {
    if grep -q "^saved\.\.\.$" "$1" 2> /dev/null; then echo saved
    elif grep -q "^save failed\.\.\.$" "$1" 2> /dev/null; then echo failed
    elif grep -q "^save uncertain\.\.\.$" "$1" 2> /dev/null; then echo uncertain
    else echo "no message"; fi
}

# Each copy runs under strace with its trace in $work/NAME.trace. A copy is
# held by a SIGSTOP that strace sends at an exact call, and goes on when it
# is sent SIGCONT: the order of the two copies' steps is the one asked for,
# whatever the machine's load, and no round waits on a clock.
declare -A tracer resumed
launch() {  # NAME KEYS STRACE_ARGS...: a copy saving game 7, in the background
    local name=$1 keys=$2
    shift 2
    : > "$work/$name.trace"
    rm -f "$work/$name.txt"
    strace -f -o "$work/$name.trace" "$@" \
        "$headless" --data "$work/d" --type "$keys" --transcript "$work/$name.txt" > /dev/null 2>&1 &
    tracer[$name]=$!
    resumed[$name]=0
}
stops() { grep -c -e '--- stopped by SIGSTOP ---' "$work/$1.trace"; }
ended() { grep -q '^[0-9]* *+++ ' "$work/$1.trace"; }
held() { [ "$(stops "$1")" -gt "${resumed[$1]}" ]; }
heldOrEnded() { held "$1" || ended "$1"; }
# The second found the lock taken: it waits for the first from here on.
waitsForLock() { grep -q 'saves\.lock", O_WRONLY|O_CREAT|O_EXCL.* = -1 EEXIST' "$work/$1.trace"; }
# The game strace runs for the copy: its child.
gameOf() { cat "/proc/$1/task/$1/children" 2> /dev/null || pgrep -P "$1"; }
resume() {
    local game
    game=$(gameOf "${tracer[$1]}")
    resumed[$1]=$((${resumed[$1]} + 1))
    [ -n "$game" ] && kill -CONT $game
}
# until_ CONDITION...: polls the condition; false if it still fails after 20 s.
until_() {
    local deadline=$((SECONDS + 20))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.002
    done
}
# Runs the copy on to its STOPS-th hold (or its end), through any before it.
holdAt() {
    local name=$1 want=$2
    while ! ended "$name" && [ "$(stops "$name")" -lt "$want" ]; do
        held "$name" && resume "$name"
        until_ heldOrEnded "$name" || return 1
    done
    held "$name"
}
bothEnded() {
    local name
    for name in first second; do held $name && resume $name; done
    ended first && ended second
}
# Lets both copies run to their ends, going on with whichever is held.
finish() {
    local hung=""
    if ! until_ bothEnded; then
        hung=yes
        local name
        for name in first second; do kill -KILL $(gameOf "${tracer[$name]}") 2> /dev/null; done
    fi
    wait "${tracer[first]}" "${tracer[second]}" 2> /dev/null
    [ -z "$hung" ]
}
# The call the copy made first when it went on after its STOPS-th hold.
callAfterHold() {
    awk -v n="$2" '{ sub(/^[0-9]+ +/, "") } /^--- SIGCONT/ { if (++c == n) on = 1; next }
        on && !/^(---|\+\+\+)/ { sub(/\(.*/, ""); print; exit }' "$work/$1.trace"
}
# The strace arguments that hold a copy just before the WHEN-th call SYSCALL
# of the run traced in TRACE: a SIGSTOP on the call before it, which has
# returned by then. They go in $holdArgs, the hold's number in $holdStop.
holdBefore() {  # TRACE SYSCALL WHEN
    local before previous count
    before=$(awk -v want="$2" -v k="$3" '{ sub(/^[0-9]+ +/, "") } /^(---|\+\+\+)/ { next }
        { name = $0; sub(/\(.*/, "", name); if (name == want && ++seen[name] == k) { print previous, count; exit }
          if (name != want) ++seen[name]; previous = name; count = seen[name] }' "$1")
    read -r previous count <<< "$before"
    [ -n "$previous" ] || return 1
    if [ "$previous" = flock ]; then
        # One rule per call: every flock fails and holds, and the hold is the count-th.
        holdArgs=(-e inject=flock:error=ENOLCK:signal=SIGSTOP)
        holdStop=$count
    else
        holdArgs=(-e inject=flock:error=ENOLCK -e "inject=$previous:signal=SIGSTOP:when=$count")
        holdStop=1
    fi
}

twoCopies() {
    cases=0
    # Each copy saving alone, with flock failing as in the rounds: the calls
    # that the holds are counted on.
    both
    strace -f -o "$work/firstAlone" -e inject=flock:error=ENOLCK "$headless" --data "$work/d" --type "$first_keys" \
        > /dev/null 2>&1
    both
    strace -f -o "$work/secondAlone" -e inject=flock:error=ENOLCK "$headless" --data "$work/d" --type "$hero_keys" \
        > /dev/null 2>&1
    find_points "$work/firstAlone" > "$work/firstPoints"
    # Which openat of each copy creates its first temporary.
    temporaryCreate() {
        sed 's/^[0-9]* *//' "$1" | grep '^openat(' | grep -n 'game7\.sav\.[0-9]*\.tmp", O_WRONLY|O_CREAT' |
            head -1 | cut -d: -f1
    }
    local firstCreate heroCreate
    firstCreate=$(temporaryCreate "$work/firstAlone")
    heroCreate=$(temporaryCreate "$work/secondAlone")
    # The interleaving that mixes the pair when nothing locks: both copies
    # settle game 7 and clear its leftovers before either writes; the first
    # then commits and moves its .sav, and stops before its .obj while the
    # second commits whole; then the first moves its .obj. With the lock the
    # second waits for the first instead.
    local forcedFirst forcedSecond
    if ! holdBefore "$work/firstAlone" openat "$firstCreate" || [ "$holdStop" != 1 ]; then
        echo "FAILED: the first copy's first temporary was not found in its trace"
        failures=$((failures + 1))
        return
    fi
    forcedFirst=("${holdArgs[@]}")
    holdBefore "$work/firstAlone" renameat 3
    if [ "$holdStop" != 1 ] || [ "${holdArgs[3]%%:*}" = "${forcedFirst[3]%%:*}" ]; then
        echo "FAILED: the first copy cannot be held both before its first temporary and before its third move"
        failures=$((failures + 1))
        return
    fi
    forcedFirst+=("${holdArgs[@]:2}")
    if ! holdBefore "$work/secondAlone" openat "$heroCreate" || [ "$holdStop" != 1 ]; then
        echo "FAILED: the second copy's first temporary was not found in its trace"
        failures=$((failures + 1))
        return
    fi
    forcedSecond=("${holdArgs[@]}")

    local lockFailures=0
    declare -A lockResults=()
    # Whether the round ended as one copy's pair, as the copies said.
    judge() {
        local label=$1 firstSaid secondSaid pair ok=no
        firstSaid=$(said "$work/first.txt") secondSaid=$(said "$work/second.txt") pair=$(whose_pair)
        case "$firstSaid/$secondSaid/$pair" in
            saved/saved/first | saved/saved/second | saved/failed/first | failed/saved/second | failed/failed/neither) ok=yes ;;
        esac
        [ -e "$work/d/saves.lock" ] && ok="no (the lock file was left behind)"
        [ -n "${2:-}" ] && ok="no ($2)"
        lockResults["$label: $firstSaid/$secondSaid/$pair"]=$((${lockResults["$label: $firstSaid/$secondSaid/$pair"]:-0} + 1))
        if [ "$ok" != yes ]; then
            echo "FAULT: without flock, $label: first $firstSaid, second $secondSaid, the pair: $pair $ok"
            lockFailures=$((lockFailures + 1))
        fi
    }
    forcedRound() {
        local trouble=""
        both
        launch first "$first_keys" "${forcedFirst[@]}"
        holdAt first 1 || trouble="the first was not held before its first temporary"
        launch second "$hero_keys" "${forcedSecond[@]}"
        until_ eval 'held second || ended second || waitsForLock second'
        if held second; then
            # Nothing kept the second back: the first commits and moves its
            # .sav, the second saves whole, the first moves its .obj.
            resume first
            until_ heldOrEnded first
            resume second
            until_ ended second
        fi
        finish || trouble="a copy did not end"
        judge "the forced interleaving" "$trouble"
    }
    # The first held just before one call of its save while the second saves.
    heldRound() {
        local call=$1 when=$2 trouble="" after
        both
        holdBefore "$work/firstAlone" "$call" "$when"
        launch first "$first_keys" "${holdArgs[@]}"
        holdAt first "$holdStop" || trouble="the first was not held before $call call $when"
        launch second "$hero_keys" -e inject=flock:error=ENOLCK
        until_ eval 'ended second || waitsForLock second'
        finish || trouble="a copy did not end"
        after=$(callAfterHold first "$holdStop")
        [ -z "$trouble" ] && [ "$after" != "$call" ] && trouble="the first was held before $after, not $call call $when"
        judge "the first held at one call" "$trouble"
    }
    local lockRounds=100 heldRounds=0 round call when
    for ((round = 0; round < lockRounds; ++round)); do
        mine && forcedRound
    done
    while read -r call when; do
        mine && heldRound "$call" "$when"
        heldRounds=$((heldRounds + 1))
    done < "$work/firstPoints"
    local k here=0
    for k in "${!lockResults[@]}"; do here=$((here + ${lockResults[$k]})); done
    echo "without flock (ENOLCK), two copies saving game 7 at once: $lockRounds rounds of the forced interleaving," \
        "$heldRounds with the first held just before one of its calls ($here of them here)"
    for k in "${!lockResults[@]}"; do echo "  ${lockResults[$k]} rounds, $k (first/second said, the pair left)"; done
    failures=$((failures + lockFailures))
}

# ---- the commit point, loads that cannot write, lock files, new directories ----
others() {
    cases=0
    # Which fsync of the clean save is the one after the record's rename.
    commitSync=$(awk '{ sub(/^[0-9]+ +/, "") } /^fsync\(/ { ++n; if (after) { print n; exit } }
        /^renameat\(.*"game7\.commit\.[0-9]+\.tmp", .*"game7\.commit"\)/ { after = 1 }' "$work/trace")
    doubleFault() {  # what else fails once the sync has failed: EXPECTED_MESSAGE EXPECTED_PAIR STRACE_ARGS...
        mine || return 0
        local wantSaid=$1 wantPair=$2
        shift 2
        fresh
        rm -f "$work/save.txt"
        { timeout 20 strace -f -o /dev/null -e trace=fsync,unlinkat,renameat -e inject="fsync:error=EIO:when=$commitSync" "$@" \
            "$headless" --data "$work/d" --type "$save_keys" --transcript "$work/save.txt" > /dev/null 2>&1; } 2> /dev/null
        local gotSaid gotPair rest
        gotSaid=$(said "$work/save.txt")
        gotPair=$(loaded_pair)
        rest=$(left_over)
        printf '  %-44s said %-8s the next load: %s%s\n' "${label:-}" "$gotSaid" "$gotPair" "${rest:+, left $rest}"
        if [ "$gotSaid/$gotPair" != "$wantSaid/$wantPair" ] || [ -n "$rest" ]; then
            echo "FAULT: the double fault ($label) should say $wantSaid and load $wantPair"
            failures=$((failures + 1))
        fi
    }
    echo "the sync after the record's rename (fsync call $commitSync) fails with EIO, and then:"
    label="the undo works" doubleFault failed old
    label="every unlink fails EROFS" doubleFault uncertain new -e inject=unlinkat:error=EROFS
    label="every unlink and every move fails EROFS" doubleFault uncertain new -e inject=unlinkat:error=EROFS \
        -e inject="renameat:error=EROFS:when=2+"

    # ---- crash states of the commit point ----
    # A power loss keeps what the last directory sync that passed made last, and
    # any of the changes after it, in their order. Each such state of the saves
    # directory must load what the save's message promised: "saved..." the new
    # pair, "save failed..." the old, "save uncertain..." one whole pair or the
    # other. The state before the record's rename (its sync passed) is that of a
    # save killed there; the changes after it are replayed from the trace of the
    # faulty save, under the killed save's names for its temporaries.
    local recordRename beforeToken
    recordRename=$(sed 's/^[0-9]* *//' "$work/trace" | grep '^renameat(' | grep -n '"game7\.commit")' | head -1 | cut -d: -f1)
    fresh
    run_faulty renameat "$recordRename" SIGKILL "$save_keys" /dev/null
    rm -rf "$work/beforeRecord" && cp -r "$work/d" "$work/beforeRecord"
    beforeToken=$(find "$work/beforeRecord" -name 'game7.sav.*.tmp' | sed -n 's/.*game7\.sav\.\([0-9]*\)\.tmp$/\1/p')
    crashStates=0
    crashCase() {  # LABEL WANTED_MESSAGE WANTED_PAIRS STRACE_ARGS...
        mine || return 0
        local label=$1 wantSaid=$2 wantPairs=$3
        shift 3
        fresh
        rm -f "$work/save.txt"
        { timeout 20 strace -f -o "$work/crashTrace" -e trace=openat,fsync,renameat,unlinkat "$@" \
            "$headless" --data "$work/d" --type "$save_keys" --transcript "$work/save.txt" > /dev/null 2>&1; } 2> /dev/null
        local gotSaid
        gotSaid=$(said "$work/save.txt")
        # The changes that passed from the record's rename on, each "always"
        # (a later directory sync passed) or "maybe".
        awk -v dir="$work/d" '
            { sub(/^[0-9]+ +/, "") }
            /O_DIRECTORY/ && index($0, "openat(AT_FDCWD, \"" dir "\"") == 1 { fd = $NF }
            /^renameat\(.*"game7\.commit\.[0-9]+\.tmp", .*"game7\.commit"\) += 0$/ { started = 1 }
            !started { next }
            / += 0$/ && /^(renameat|unlinkat)\(/ {
                n = split($0, q, "\"")
                change[++count] = ($0 ~ /^renameat/) ? "mv " q[2] " " q[4] : "rm " q[2] }
            $0 ~ "^fsync\\(" fd "\\) += 0$" { lasting = count }
            END { for (i = 1; i <= count; ++i) print (i <= lasting ? "always" : "maybe"), change[i] }' \
            "$work/crashTrace" | sed -E "s/\.[0-9]+\.tmp/.$beforeToken.tmp/g" > "$work/changes"
        local maybes states=0 bad=0 seen="" mask
        maybes=$(grep -c '^maybe' "$work/changes")
        for ((mask = 0; mask < 1 << maybes; ++mask)); do
            rm -rf "$work/d" && cp -r "$work/beforeRecord" "$work/d"
            local k=0 when op from to
            while read -r when op from to; do
                if [ "$when" = maybe ]; then
                    k=$((k + 1))
                    [ $(((mask >> (k - 1)) & 1)) -eq 1 ] || continue
                fi
                if [ "$op" = mv ]; then mv -f "$work/d/$from" "$work/d/$to" 2> /dev/null; else rm -f "$work/d/$from"; fi
            done < "$work/changes"
            local pair
            pair=$(loaded_pair)
            states=$((states + 1))
            case " $seen " in *" $pair "*) ;; *) seen="$seen $pair" ;; esac
            case " $wantPairs " in *" $pair "*) ;; *) bad=$((bad + 1)) ;; esac
        done
        crashStates=$((crashStates + states))
        printf '  %-46s said %-9s %2d crash states load:%s\n' "$label" "$gotSaid" "$states" "$seen"
        if [ "$gotSaid" != "$wantSaid" ] || [ $bad -ne 0 ]; then
            echo "FAULT: $label: should say $wantSaid and every crash state load one of: $wantPairs ($bad did not)"
            failures=$((failures + 1))
        fi
    }
    echo "crash states after the commit point, from the state its record's rename found:"
    crashCase "a clean save" saved new
    crashCase "the sync after the moves fails EIO" saved new -e inject="fsync:error=EIO:when=$((commitSync + 1))"
    crashCase "the record's sync fails EIO, the undo lasts" failed old -e inject="fsync:error=EIO:when=$commitSync"
    crashCase "every sync from the record's on fails EIO" uncertain "old new" -e inject="fsync:error=EIO:when=$commitSync+"
    crashCase "the record's sync fails EIO, every unlink EROFS" uncertain "old new" \
        -e inject="fsync:error=EIO:when=$commitSync" -e inject=unlinkat:error=EROFS
    crashCase "and every move fails EROFS too" uncertain "old new" -e inject="fsync:error=EIO:when=$commitSync" \
        -e inject=unlinkat:error=EROFS -e inject="renameat:error=EROFS:when=2+"
    echo "  $crashStates crash states in all"

    # ---- loads that cannot write ----
    # The directory made read-only by a read-only bind mount where this may be
    # done, else by EROFS for every call that would change it.
    local readOnly
    if unshare -m sh -c 'mount --bind -o ro "$1" "$1"' sh "$work" 2> /dev/null; then
        readOnly="a read-only bind mount"
        read_only() {
            local tracer=()
            [ -n "${noFlock:-}" ] && tracer=(strace -f -o /dev/null -e trace=flock -e inject=flock:error=ENOLCK)
            timeout 20 unshare -m sh -c 'mount --bind -o ro "$1" "$1" && shift && exec "$@"' sh "$work/d" "${tracer[@]}" "$@"
        }
    else
        readOnly="EROFS for every change"
        read_only() {
            local flockFault=()
            [ -n "${noFlock:-}" ] && flockFault=(-e inject=flock:error=ENOLCK)
            timeout 20 strace -f -o /dev/null -e trace=renameat,unlinkat,mkdirat,openat,flock "${flockFault[@]}" \
                -e inject=renameat,unlinkat,mkdirat:error=EROFS "$@"
        }
    fi
    fresh
    "$headless" --data "$work/d" --type "$load_keys" --state "$work/oldState.json" > /dev/null 2>&1
    pair_fields "$work/oldState.json" > "$work/oldFields"
    # Which renameat of the clean save moves the file into place.
    renameCall() { sed 's/^[0-9]* *//' "$work/trace" | grep '^renameat(' | grep -n "$1" | head -1 | cut -d: -f1; }
    local recordMove heroMove objectMove
    recordMove=$(renameCall '"game7\.commit")')
    heroMove=$(renameCall '"game7\.sav")')
    objectMove=$(renameCall '"game7\.obj")')
    echo "loads that cannot write ($readOnly), then a load and a save that can:"
    cannotWrite() {  # LABEL EXPECTED_PAIR: the directory $work/d is set up
        local label=$1 want=$2 pair
        rm -f "$work/roLoad.txt" "$work/roState.json"
        { read_only "$headless" --data "$work/d" --type "$load_keys" --transcript "$work/roLoad.txt" \
            --state "$work/roState.json" > /dev/null 2>&1; } 2> /dev/null
        if grep -q "load failed" "$work/roLoad.txt" 2> /dev/null || [ ! -s "$work/roState.json" ]; then
            pair="load failed"
        elif pair_fields "$work/roState.json" | cmp -s - "$work/newFields"; then
            pair=new
        elif pair_fields "$work/roState.json" | cmp -s - "$work/oldFields"; then
            pair=old
        else
            pair="another pair"
        fi
        local after rest
        after=$(loaded_pair)
        rest=$(left_over)
        printf '  %-52s the load: %-6s then: %s%s\n' "$label" "$pair" "$after" "${rest:+, the next save left $rest}"
        if [ "$pair" != "$want" ] || [ "$after" != "$want" ] || [ -n "$rest" ]; then
            echo "FAULT: $label: the load should find the $want pair and leave nothing stuck"
            failures=$((failures + 1))
        fi
    }
    local cut label when want
    for cut in "killed before the record's rename:$recordMove:old" "killed before the first move:$heroMove:new" \
        "killed between the moves:$objectMove:new"; do
        mine || continue
        IFS=: read -r label when want <<< "$cut"
        fresh
        run_faulty renameat "$when" SIGKILL "$save_keys" /dev/null
        cannotWrite "a save $label" "$want"
    done
    if mine; then
        fresh
        mkdir "$work/d/game7.commit"
        cannotWrite "game7.commit a directory" old
    fi
    if mine; then
        fresh
        echo "not a record" > "$work/d/game7.commit"
        cannotWrite "game7.commit a file that is no record" old
    fi
    # A game7.commit that cannot be read, to the load and to the save after it.
    if mine; then
        fresh
        echo "unreadable" > "$work/d/game7.commit"
        rm -f "$work/denied.txt" "$work/deniedState.json"
        strace -f -o /dev/null -P game7.commit -e trace=openat -e inject=openat:error=EACCES \
            "$headless" --data "$work/d" --type "$load_keys" --transcript "$work/denied.txt" --state "$work/deniedState.json" \
            > /dev/null 2>&1
        local pair=old saidThen after
        grep -q "load failed" "$work/denied.txt" && pair="load failed"
        pair_fields "$work/deniedState.json" | cmp -s - "$work/oldFields" || pair="another pair"
        rm -f "$work/save.txt"
        strace -f -o /dev/null -P game7.commit -e trace=openat -e inject=openat:error=EACCES \
            "$headless" --data "$work/d" --type "$save_keys" --transcript "$work/save.txt" > /dev/null 2>&1
        saidThen=$(said "$work/save.txt")
        after=$(loaded_pair)
        printf '  %-52s the load: %-6s the save: %s, then: %s\n' "game7.commit unreadable (EACCES)" "$pair" "$saidThen" "$after"
        if [ "$pair/$saidThen/$after" != "old/saved/new" ] || [ -e "$work/d/game7.commit" ]; then
            echo "FAULT: an unreadable game7.commit should load the old pair, then be set aside by the save"
            failures=$((failures + 1))
        fi
    fi

    # ---- lock files left behind ----
    # Without flock, a lock file that is already there: broken when its owner is
    # known to be gone, waited on (5 s) when it lives or cannot be told.
    local boot system gone
    boot=$(cat /proc/sys/kernel/random/boot_id 2> /dev/null || echo -)
    system=$(uname -n)
    gone=$(sh -c 'echo $$')
    echo "without flock, beside a lock file left in the saves directory:"
    lockFile() {  # LABEL CONTENTS EXPECTED_MESSAGE
        mine || return 0
        local label=$1 contents=$2 want=$3
        both
        printf '%s' "$contents" > "$work/d/saves.lock"
        rm -f "$work/save.txt"
        local start end
        start=$(date +%s.%N)
        { timeout 20 strace -f -o /dev/null -e trace=flock -e inject=flock:error=ENOLCK \
            "$headless" --data "$work/d" --type "$hero_keys" --transcript "$work/save.txt" > /dev/null 2>&1; } 2> /dev/null
        end=$(date +%s.%N)
        local got pair lock=gone
        got=$(said "$work/save.txt")
        pair=$(whose_pair)
        [ -e "$work/d/saves.lock" ] && lock=kept
        printf '  %-40s said %-7s the pair: %-6s the lock file: %-5s (%.1f s)\n' "$label" "$got" "$pair" "$lock" \
            "$(echo "$end - $start" | bc)"
        local wantPair=second wantLock=gone
        [ "$want" = failed ] && wantPair=neither wantLock=kept
        if [ "$got/$pair/$lock" != "$want/$wantPair/$wantLock" ]; then
            echo "FAULT: $label: the save should say $want"
            failures=$((failures + 1))
        fi
    }
    lockFile "of a copy that has ended" "$gone $boot $system"$'\n' saved
    lockFile "of an earlier boot" "$$ 00000000-0000-0000-0000-000000000000 $system"$'\n' saved
    lockFile "without its owner's line" "" saved
    lockFile "of a copy that runs" "$$ $boot $system"$'\n' saved
    lockFile "of a copy on another system" "$gone $boot other-$system"$'\n' saved
    # Neither lock: no flock, and no lock file in a read-only directory.
    if mine; then
        both
        rm -f "$work/save.txt" "$work/roLoad.txt"
        noFlock=1 read_only "$headless" --data "$work/d" --type "$hero_keys" --transcript "$work/save.txt" > /dev/null 2>&1
        noFlock=1 read_only "$headless" --data "$work/d" --type '{space} 4 8 {enter}' --transcript "$work/roLoad.txt" \
            > /dev/null 2>&1
        local got pair loaded=loaded
        got=$(said "$work/save.txt") pair=$(whose_pair)
        grep -q "load failed" "$work/roLoad.txt" && loaded="load failed"
        printf '  %-40s said %-7s the pair: %-6s a load: %s\n' "neither lock (read-only, no flock)" "$got" "$pair" "$loaded"
        if [ "$got/$pair/$loaded" != "failed/neither/loaded" ]; then
            echo "FAULT: with neither lock the save should fail, the old pair stand, and a load still read it"
            failures=$((failures + 1))
        fi
    fi

    # ---- a new saves directory lasts ----
    if mine; then
        rm -rf "$work/new"
        mkdir "$work/new"
        strace -f -o "$work/mkdirTrace" -e trace=mkdir,mkdirat,openat,fsync "$headless" --data "$work/d" \
            --saves "$work/new/a/b" --type "$hero_keys" > /dev/null 2>&1
        local made want
        made=$(awk '{ sub(/^[0-9]+ +/, "") }
            /^mkdir/ { d = $0; sub(/^[^"]*"/, "", d); sub(/".*/, "", d); n = split(d, parts, "/"); printf "mkdir %s ", parts[n] }
            /^openat\(.*O_DIRECTORY/ { d = $0; sub(/^[^"]*"/, "", d); sub(/".*/, "", d); fd[$NF] = d }
            /^fsync\(/ { f = $0; sub(/^fsync\(/, "", f); sub(/\).*/, "", f)
                if (f in fd && !(fd[f] in synced)) { synced[fd[f]] = 1; n = split(fd[f], parts, "/"); printf "sync %s ", parts[n] } }' \
            "$work/mkdirTrace")
        want="mkdir a sync new mkdir b sync a "
        echo "a new saves directory, --saves new/a/b: ${made}..."
        if [ "${made:0:${#want}}" != "$want" ]; then
            echo "FAULT: each new directory should be synced into its parent, from the first that was there: $want"
            failures=$((failures + 1))
        fi
    fi
}

case "$part" in
    saves) saveFaults ;;
    copies) twoCopies ;;
    others) others ;;
    all)
        saveFaults
        twoCopies
        others
        ;;
esac
if [ $failures -ne 0 ]; then
    echo "FAILED: $failures runs"
    exit 1
fi
echo "passed ($part${4:+ $share}): every run left the old pair or the new one, as its message said"
