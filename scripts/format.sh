#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The project's one C++ style (.clang-format), kept by clang-format 14:
#   scripts/format.sh           reformats every C++ source and header in place
#   scripts/format.sh --check   changes nothing; lists the files that would
#                               change, and exits 1 if there are any
# Tables aligned by hand stand between "// clang-format off" and "on".
# CLANG_FORMAT names another binary, if it is version 14 too.
set -euo pipefail
cd "$(dirname "$0")/.."

tool=${CLANG_FORMAT:-}
if [ -z "$tool" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" > /dev/null; then tool=$candidate; break; fi
  done
fi
if [ -z "$tool" ]; then
  echo "format.sh: clang-format 14 is not installed (Debian: apt-get install clang-format-14)" >&2
  exit 2
fi
# Another version formats differently: the check would flag files for nothing.
version=$("$tool" --version | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p')
if [ "$version" != 14 ]; then
  echo "format.sh: $tool is version ${version:-unknown}; the style is kept with clang-format 14" >&2
  exit 2
fi

mode=${1:-fix}
case $mode in
  fix | --check) ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

# Every C++ file the repository tracks (generated files live in build trees).
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [ "$mode" = fix ]; then
  "$tool" -i --style=file "${files[@]}"
  exit 0
fi
changed=0
for f in "${files[@]}"; do
  if ! "$tool" --style=file "$f" | cmp -s - "$f"; then
    echo "$f"
    changed=$((changed + 1))
  fi
done
if [ "$changed" -gt 0 ]; then
  echo "format.sh: $changed file(s) differ from the style; scripts/format.sh reformats them" >&2
  exit 1
fi
echo "format.sh: every file keeps the style"
