#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the release's source tarball from the tree: every file git tracks,
# as it stands in the working tree, under rozed-evoruzod-VERSION/ (the
# version from packaging/releases.md), with its SHA-256 beside it, in
# build-dist/ (or ROZED_DIST_DIR). Two runs give the same bytes: every time
# in it is the last commit's (SOURCE_DATE_EPOCH), every owner root, the
# names sorted, the modes 0644 or 0755, gzip without a name or a time.
# Outside a git checkout (an unpacked tarball) it takes every file but the
# build directories.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${ROZED_DIST_DIR:-build-dist}
for tool in cmake tar gzip sha256sum; do
    command -v "$tool" > /dev/null || { echo "dist.sh: $tool is needed" >&2; exit 1; }
done
version=$(cmake -DPRINT=version -P packaging/release.cmake)
name=rozed-evoruzod-$version
ingit=0
git rev-parse --is-inside-work-tree > /dev/null 2>&1 && ingit=1
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    if [ $ingit -eq 1 ]; then SOURCE_DATE_EPOCH=$(git log -1 --format=%ct); else SOURCE_DATE_EPOCH=$(stat -c %Y CMakeLists.txt); fi
fi

list=$(mktemp)
trap 'rm -f "$list" "$list.tar"' EXIT
if [ $ingit -eq 1 ]; then
    # A tracked file removed from the working tree is not in the release.
    git ls-files -z | while IFS= read -r -d '' f; do [ -e "$f" ] || [ -L "$f" ] && printf '%s\0' "$f"; done |
        LC_ALL=C sort -z > "$list"
    changed=$(git status --porcelain --untracked-files=no | wc -l)
    [ "$changed" -eq 0 ] || echo "dist.sh: the tarball holds changes not committed yet, in $changed files" >&2
else
    find . -path ./.git -prune -o -path ./build -prune -o -path './build-*' -prune -o -name node_modules -prune \
        -o \( -type f -o -type l \) -printf '%P\0' | LC_ALL=C sort -z > "$list"
fi

mkdir -p "$out"
tarball=$out/$name.tar.gz
tar --create --file="$list.tar" --format=gnu --no-recursion --null --files-from="$list" \
    --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner --mode='a+rX,u+w,go-w' \
    --transform="flags=rSH;s,^,$name/,"
gzip -9n < "$list.tar" > "$tarball.new"
mv "$tarball.new" "$tarball"
(cd "$out" && sha256sum "$name.tar.gz" > "$name.tar.gz.sha256")
echo "$tarball"
cat "$out/$name.tar.gz.sha256"
