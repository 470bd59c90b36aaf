#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the desktop window costs, measured under Xvfb: the time of one present,
# the latency from a key to the frame it changes, the CPU taken while walking
# with a key held and while idle in a key wait (with the wake-ups a second),
# resident memory at two window sizes, and the length of the title against
# the length its notes, frames and pause add up to. Run once on SDL's dummy
# audio driver (a sound device that plays to nowhere in real time) and once
# with no sound device at all.
#
#   scripts/measure-window.sh [BUILD_DIR] [ROUNDS]
#
# BUILD_DIR holds the desktop build (`rozed`) and its `data` (default
# build). Figures are medians over ROUNDS runs (default 3). Needs Xvfb,
# xdotool, g++ and the SDL2 headers.
#
# How: a small library preloaded into the game times, from outside, every
# present (from the first texture upload or window-surface fetch after a present to the end of
# SDL_RenderPresent or of an update of the window's surface, wall clock and the CPU of the whole process), notes the
# moment the game takes a key event from SDL and the end of the present that
# follows, and logs what goes to the audio device. CPU and wake-ups come from
# /proc: the nanoseconds on CPU of every thread (schedstat) and their context
# switches.
set -euo pipefail
build=$(realpath "${1:-build}")
rounds=${2:-3}
[ -x "$build/rozed" ] || { echo "measure-window: no desktop build in $build" >&2; exit 2; }
for tool in Xvfb xdotool g++ python3; do
  command -v "$tool" >/dev/null || { echo "measure-window: needs $tool" >&2; exit 2; }
done

work=$(mktemp -d /tmp/measure-window.XXXXXX)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "${MEASURE_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

cat > "$work/shim.cpp" <<'EOF'
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {
int logFd = -1;
double presentWall = -1, presentCpu = 0, keyAt = -1;

double clockNow(clockid_t c) {
    timespec t;
    clock_gettime(c, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}
void say(const char* format, ...) {
    if (logFd < 0) {
        const char* name = std::getenv("ROZED_MEASURE_LOG");
        logFd = open(name ? name : "/dev/null", O_WRONLY | O_APPEND | O_CREAT, 0644);
    }
    char line[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n > 0 && write(logFd, line, static_cast<size_t>(n)) < 0) return;
}
template <class F> F real(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }
void beginPresent() {
    if (presentWall >= 0) return;
    presentWall = clockNow(CLOCK_MONOTONIC);
    presentCpu = clockNow(CLOCK_PROCESS_CPUTIME_ID);
}
int sawEvent(int got, SDL_Event* e) {
    if (got && e && e->type == SDL_KEYDOWN && !e->key.repeat && keyAt < 0) keyAt = clockNow(CLOCK_MONOTONIC);
    return got;
}
}  // namespace

extern "C" {
int SDL_UpdateTexture(SDL_Texture* t, const SDL_Rect* r, const void* p, int pitch) {
    static auto f = real<int (*)(SDL_Texture*, const SDL_Rect*, const void*, int)>("SDL_UpdateTexture");
    beginPresent();
    return f(t, r, p, pitch);
}
int SDL_LockTexture(SDL_Texture* t, const SDL_Rect* r, void** p, int* pitch) {
    static auto f = real<int (*)(SDL_Texture*, const SDL_Rect*, void**, int*)>("SDL_LockTexture");
    beginPresent();
    return f(t, r, p, pitch);
}
SDL_Surface* SDL_GetWindowSurface(SDL_Window* w) {
    static auto f = real<SDL_Surface* (*)(SDL_Window*)>("SDL_GetWindowSurface");
    beginPresent();
    return f(w);
}
static void endPresent() {
    const double wall = clockNow(CLOCK_MONOTONIC), cpu = clockNow(CLOCK_PROCESS_CPUTIME_ID);
    say("present %.6f %.6f %.6f\n", presentWall, wall - presentWall, cpu - presentCpu);
    if (keyAt >= 0) say("latency %.6f\n", wall - keyAt);
    keyAt = -1;
    presentWall = -1;
}
void SDL_RenderPresent(SDL_Renderer* r) {
    static auto f = real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    beginPresent();
    f(r);
    endPresent();
}
int SDL_UpdateWindowSurfaceRects(SDL_Window* w, const SDL_Rect* rects, int count) {
    static auto f = real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    beginPresent();
    const int result = f(w, rects, count);
    endPresent();
    return result;
}
int SDL_UpdateWindowSurface(SDL_Window* w) {
    static auto f = real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    beginPresent();
    const int result = f(w);
    endPresent();
    return result;
}
int SDL_PollEvent(SDL_Event* e) {
    static auto f = real<int (*)(SDL_Event*)>("SDL_PollEvent");
    return sawEvent(f(e), e);
}
int SDL_WaitEvent(SDL_Event* e) {
    static auto f = real<int (*)(SDL_Event*)>("SDL_WaitEvent");
    return sawEvent(f(e), e);
}
int SDL_WaitEventTimeout(SDL_Event* e, int ms) {
    static auto f = real<int (*)(SDL_Event*, int)>("SDL_WaitEventTimeout");
    return sawEvent(f(e, ms), e);
}
int SDL_QueueAudio(SDL_AudioDeviceID d, const void* data, Uint32 len) {
    static auto f = real<int (*)(SDL_AudioDeviceID, const void*, Uint32)>("SDL_QueueAudio");
    say("queue %.6f %u\n", clockNow(CLOCK_MONOTONIC), len);
    return f(d, data, len);
}
}
EOF
g++ -O2 -shared -fPIC $(sdl2-config --cflags) -o "$work/shim.so" "$work/shim.cpp" -ldl

display=:$((90 + RANDOM % 800))
Xvfb "$display" -screen 0 3840x2400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# Nanoseconds on CPU and context switches of every thread of the game.
cpu_ns() { cat /proc/"$game_pid"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }
switches() {
  cat /proc/"$game_pid"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {s += $2} END {print s + 0}'
}
status_field() { awk -v f="$1:" '$1 == f {print $2}' /proc/"$game_pid"/status; }
now() { date +%s.%N; }
mark() { echo "mark $1 $(python3 -c 'import time; print("%.6f" % time.monotonic())')" >> "$log"; }

# CPU share (percent of one core) and wake-ups a second over `seconds`.
sample() {
  local seconds=$1 c0 s0 t0 c1 s1 t1
  c0=$(cpu_ns); s0=$(switches); t0=$(now)
  sleep "$seconds"
  c1=$(cpu_ns); s1=$(switches); t1=$(now)
  python3 -c "import sys; c0,c1,s0,s1,t0,t1=map(float,sys.argv[1:]); print('%.3f %.1f' % ((c1-c0)/1e7/(t1-t0), (s1-s0)/(t1-t0)))" \
    "$c0" "$c1" "$s0" "$s1" "$t0" "$t1"
}

one_run() {
  local audio=$1 round=$2 wid
  log=$work/$audio-$round.log
  rm -rf "$work/data" "$work/home"; cp -r "$build/data" "$work/data"
  : > "$log"
  # A home of its own for every run: the window remembers its size, and a
  # run must not start at the size the one before it left.
  mkdir -p "$work/home"
  XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data \
    ROZED_MEASURE_LOG=$log LD_PRELOAD=$work/shim.so SDL_AUDIODRIVER=$audio \
    "$build/rozed" --data "$work/data" >/dev/null 2>&1 &
  game_pid=$!
  wid=$(xdotool search --sync --name '^Rozed Evoruzod$' | head -1)
  xdotool windowfocus "$wid" 2>/dev/null || true
  sleep 11.5  # the title plays to its prompt
  mark title-done
  local title_wakes; title_wakes=$(switches)
  xdotool key --delay 120 space 3 H e r o Return
  sleep 3
  mark idle
  local idle; idle=$(sleep 1.5; sample 5)
  mark keys
  for i in $(seq 10); do xdotool key Right; sleep 0.25; xdotool key Left; sleep 0.25; done
  sleep 0.5
  mark walk
  # A held key, as the keyboard repeats it: 30 a second.
  ( for i in $(seq 4); do xdotool key --delay 33 --repeat 30 Right; xdotool key --delay 33 --repeat 30 Left; done ) &
  local walker=$! walking
  sleep 0.5
  walking=$(sample 6)
  wait "$walker"
  sleep 0.5
  local rss1 threads1 rss2 threads2
  rss1=$(status_field VmRSS); threads1=$(status_field Threads)
  # Whole-window presents: a window shown again is repainted whole.
  mark whole
  for i in $(seq 10); do xdotool windowunmap "$wid"; sleep 0.2; xdotool windowmap "$wid"; sleep 0.3; done
  mark big
  xdotool windowsize "$wid" 3200 2400
  sleep 0.7
  for i in $(seq 5); do xdotool key Right; sleep 0.25; xdotool key Left; sleep 0.25; done
  sleep 0.5
  rss2=$(status_field VmRSS); threads2=$(status_field Threads)
  kill "$game_pid"; wait "$game_pid" 2>/dev/null || true
  game_pid=""
  echo "$audio $round idle $idle walking $walking rss $rss1 $threads1 $rss2 $threads2 title $title_wakes" >> "$work/figures"
}

for audio in dummy none; do
  for round in $(seq "$rounds"); do one_run "$audio" "$round"; done
done

# The title by its rules: the music "p2 o2 l4 c c b- c l1 a-" (a whole note is
# 2 s: 1 + 4 x 0.5 + 2), tones of 20 and 30 ticks (18.2 a second), the slide's
# 31 frames at 60 a second and the idle pause of 4000 counts (0.25 ms each).
title_rule=$(python3 -c 'print(5 + 50 / 18.2 + 31 / 60 + 4000 * 0.00025)')

python3 - "$work" "$rounds" "$title_rule" <<'EOF'
import statistics, sys, os
work, rounds, title_rule = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
figures = {}
for line in open(os.path.join(work, "figures")):
    f = line.split()
    figures.setdefault(f[0], []).append(f)
med = lambda xs: statistics.median(xs) if xs else float("nan")

def parse(path):
    presents, latencies, queues, marks = [], [], [], {}
    for line in open(path):
        f = line.split()
        if f[0] == "present": presents.append((float(f[1]), float(f[2]), float(f[3])))
        elif f[0] == "latency": latencies.append((len(presents), float(f[1])))
        elif f[0] == "queue": queues.append((float(f[1]), int(f[2])))
        elif f[0] == "mark": marks[f[1]] = float(f[2])
    return presents, latencies, queues, marks

def between(presents, marks, a, b):
    return [p for p in presents if marks[a] <= p[0] < marks[b]]

def title_length(presents):
    # From the end of the first present (the title drawn, its first note
    # starts) to the start of the present that shows the credits: the
    # first present after the slide that follows a pause of most of a second.
    start = presents[0][0] + presents[0][1]
    quick = 0
    for prev, p in zip(presents, presents[1:]):
        gap = p[0] - (prev[0] + prev[1])
        if gap > 0.9 and quick >= 10: return p[0] - start
        quick = quick + 1 if gap < 0.05 else 0
    return float("nan")

for audio in ("dummy", "none"):
    walk_wall, walk_cpu, big_wall, lat, titles, idle_cpu, idle_wake, walk_share = [], [], [], [], [], [], [], []
    rss1, rss2, th1, th2, wakes, whole, whole_cpu = [], [], [], [], [], [], []
    for r in range(1, rounds + 1):
        presents, latencies, queues, marks = parse(os.path.join(work, f"{audio}-{r}.log"))
        w = between(presents, marks, "walk", "whole")
        whole += [p[1] * 1e3 for p in between(presents, marks, "whole", "big")]
        whole_cpu += [p[2] * 1e3 for p in between(presents, marks, "whole", "big")]
        walk_wall += [p[1] * 1e3 for p in w]; walk_cpu += [p[2] * 1e3 for p in w]
        big = [p for p in presents if p[0] >= marks["big"]]
        big_wall += [p[1] * 1e3 for p in big[2:]]
        lat += [l * 1e3 for i, l in latencies if marks["keys"] <= presents[i - 1][0] < marks["walk"]]
        titles.append(title_length(presents))
    for f in figures[audio]:
        idle_cpu.append(float(f[3])); idle_wake.append(float(f[4])); walk_share.append(float(f[6]))
        rss1.append(int(f[9]) / 1024); th1.append(int(f[10])); rss2.append(int(f[11]) / 1024); th2.append(int(f[12]))
        wakes.append(int(f[14]))
    print(f"== audio: {audio} ({rounds} runs, medians)")
    print(f"whole present at 960x720:  {med(whole):.2f} ms wall, {med(whole_cpu):.2f} ms CPU ({len(whole)} presents)")
    print(f"walking present, 960x720:  {med(walk_wall):.2f} ms wall, {med(walk_cpu):.2f} ms CPU ({len(walk_wall)} presents)")
    print(f"walking present, 3200x2400: {med(big_wall):.2f} ms wall")
    print(f"key to changed frame:      {med(lat):.2f} ms (max {max(lat) if lat else float('nan'):.2f}, {len(lat)} keys)")
    print(f"walking, key held:         {med(walk_share):.2f} % of a core")
    print(f"idle in a key wait:        {med(idle_cpu):.3f} % of a core, {med(idle_wake):.1f} wake-ups a second")
    print(f"resident at 960x720:       {med(rss1):.1f} MB, {med(th1):.0f} threads")
    print(f"resident at 3200x2400:     {med(rss2):.1f} MB, {med(th2):.0f} threads")
    print(f"wake-ups in the title:     {med(wakes):.0f} (all threads, program start to the prompt)")
    print(f"title, measured / rules:   {med(titles):.3f} s / {title_rule:.3f} s = {med(titles) / title_rule:.4f}")
EOF
