#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from this checkout, shows it, checks it, and
# runs lintian on it. It configures and builds what it needs in
# build-package/ (or ROZED_BUILD_DIR): the games layout (/usr/games/rozed,
# the data in /usr/share/games/rozed-evoruzod) with the hardening flags.
# Two runs from one commit give the same bytes: every time in the package is
# the last commit's (SOURCE_DATE_EPOCH), every owner root, every list sorted.
ROZED_BUILD_DIR=${ROZED_BUILD_DIR:-build-package}
# shellcheck source=setup.sh
. "$(dirname "$0")/setup.sh"
need cmake g++ make libsdl2-dev libpng-dev dpkg-dev lintian
configure -DROZED_TESTS=OFF -DROZED_HARDENING=ON -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
    -DROZED_INSTALL_DATADIR=share/games/rozed-evoruzod
cmake --build "$build" --target rozed rozed-headless --parallel "$parallel"
build=$(realpath "$build")

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2> /dev/null || stat -c %Y CMakeLists.txt)
fi
export SOURCE_DATE_EPOCH
version=$(sed -n 's/^project(rozed VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
head -n 1 packaging/changelog | grep -qF "rozed-evoruzod ($version)" ||
    { echo "FAIL: packaging/changelog does not begin with version $version"; exit 1; }

# The tree the package holds, as it will be installed.
root=$build/package-root
rm -rf "$root"
DESTDIR=$root cmake --install "$build" > "$build/install.log" || { cat "$build/install.log"; exit 1; }
doc=$root/usr/share/doc/rozed-evoruzod
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/games/rozed"
gzip -9n "$root/usr/share/man/man6/rozed.6"
gzip -9n -c packaging/changelog > "$doc/changelog.gz"
install -D -m 0644 packaging/lintian-overrides "$root/usr/share/lintian/overrides/rozed-evoruzod"

mkdir -p "$root/DEBIAN"
# The runtime libraries the program really links, as dpkg-shlibdeps finds
# them (SDL2, libpng and the C++ runtime); never a -dev package. It wants a
# source package's control file, so it is given an empty one to read.
shlibs=$(mktemp -d)
trap 'rm -rf "$shlibs"' EXIT
mkdir "$shlibs/debian" && touch "$shlibs/debian/control"
depends=$(cd "$shlibs" && dpkg-shlibdeps -O "$root/usr/games/rozed" 2> "$build/shlibdeps.log" | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { cat "$build/shlibdeps.log"; echo "FAIL: dpkg-shlibdeps found no dependencies"; exit 1; }
size=$(du -s --apparent-size -k --exclude=DEBIAN "$root" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" -e "s/@DEPENDS@/$depends/" \
    packaging/control.in > "$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) > "$root/DEBIAN/md5sums"

# Fixed modes, times and order; dpkg-deb makes the owners root.
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root/usr/games/rozed"
find "$root" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
deb=$build/rozed-evoruzod_${version}_${arch}.deb
rm -f "$deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" > /dev/null
dpkg-deb -I "$deb"
dpkg-deb -c "$deb"

failures=0
for library in libsdl2 libpng; do
    grep -q "$library" <<< "$depends" || { echo "FAIL: the package does not depend on $library"; failures=1; }
done
if grep -Eq -- '-dev([ ,(]|$)' <<< "$depends"; then
    echo "FAIL: the package depends on a development package: $depends"
    failures=1
fi
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/games/rozed ./usr/share/games/rozed-evoruzod/data1 ./usr/share/man/man6/rozed.6.gz \
    ./usr/share/doc/rozed-evoruzod/copyright ./usr/share/doc/rozed-evoruzod/changelog.gz \
    ./usr/share/applications/org.rozedevoruzod.RozedEvoruzod.desktop \
    ./usr/share/metainfo/org.rozedevoruzod.RozedEvoruzod.metainfo.xml \
    ./usr/share/icons/hicolor/256x256/apps/org.rozedevoruzod.RozedEvoruzod.png; do
    grep -qxF "$f" <<< "$contents" || { echo "FAIL: not in the package: $f"; failures=1; }
done

echo "---- lintian --fail-on error,warning (every tag shown, overrides too) ----"
if lintian --fail-on error,warning --display-info --show-overrides "$deb" > "$build/lintian.log" 2>&1; then
    cat "$build/lintian.log"
    echo "lintian: no error and no warning"
else
    cat "$build/lintian.log"
    echo "FAIL: lintian found errors or warnings"
    failures=1
fi
[ $failures -eq 0 ] && echo "package: $deb, md5 $(md5sum < "$deb" | cut -d' ' -f1), depends: $depends"
exit $failures
