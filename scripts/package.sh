#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a configured and built build/ (or
# ROZED_BUILD_DIR), shows it, and checks that it holds the whole install and
# depends on runtime libraries only.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${ROZED_BUILD_DIR:-build}")
(cd "$build" && cpack -G DEB > cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
deb=$(ls -t "$build"/rozed-evoruzod_*.deb | head -n 1)
dpkg-deb -I "$deb"
dpkg-deb -c "$deb"

failures=0
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libpng; do
    grep -q "$library" <<< "$depends" || { echo "FAIL: the package does not depend on $library"; failures=1; }
done
if grep -Eq -- '-dev([ ,(]|$)' <<< "$depends"; then
    echo "FAIL: the package depends on a development package: $depends"
    failures=1
fi
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/rozed ./usr/share/rozed-evoruzod/data1 ./usr/share/man/man6/rozed.6 \
    ./usr/share/applications/org.rozedevoruzod.RozedEvoruzod.desktop \
    ./usr/share/metainfo/org.rozedevoruzod.RozedEvoruzod.metainfo.xml \
    ./usr/share/icons/hicolor/256x256/apps/org.rozedevoruzod.RozedEvoruzod.png; do
    grep -qxF "$f" <<< "$contents" || { echo "FAIL: not in the package: $f"; failures=1; }
done
[ $failures -eq 0 ] && echo "package: $deb, depends: $depends"
exit $failures
