#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzzers with clang (address and undefined-behaviour sanitizers
# on) and runs each for SECONDS seconds (default 30) on its corpus in
# fuzz/corpus, all at once.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
# Not -fsanitize=function: clang 14 cannot emit its check beside the coverage
# of a coroutine's parts ("Cannot represent a difference across sections").
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined"
flags+=" -fno-omit-frame-pointer"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROZED_FUZZ=ON -DROZED_SDL=OFF \
  -DROZED_TESTS=OFF -DROZED_WERROR="${ROZED_WERROR:-OFF}" -DCMAKE_CXX_FLAGS="$flags" > /dev/null
cmake --build build-fuzz --parallel "${ROZED_JOBS:-$(nproc)}"
# The fuzzers run side by side, one core each, each on its own corpus.
targets=(Items Picture Music KeyScript SavedGame Settings CommitRecord)
pids=()
for target in "${targets[@]}"; do
  corpus=$(pwd)/build-fuzz/corpus/$target
  mkdir -p "$corpus"
  cp -n fuzz/corpus/"${target,}"/* "$corpus"/ 2>/dev/null || true
  build-fuzz/fuzz$target -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$corpus" \
    > build-fuzz/fuzz$target.log 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  echo "fuzz${targets[$i]} for ${seconds}s"
  if wait "${pids[$i]}"; then
    tail -4 build-fuzz/fuzz${targets[$i]}.log
  else
    status=1
    echo "FAILED: fuzz${targets[$i]} (its whole output: build-fuzz/fuzz${targets[$i]}.log)"
    tail -60 build-fuzz/fuzz${targets[$i]}.log
  fi
done
exit $status
