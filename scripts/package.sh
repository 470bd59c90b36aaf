#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from the release's source tarball, as a
# distribution would: scripts/dist.sh makes the tarball from this checkout,
# it is unpacked in build-package/ (or ROZED_BUILD_DIR) and built there, in
# the games layout (/usr/games/rozed, the data in
# /usr/share/games/rozed-evoruzod), with the flags dpkg-buildflags gives
# (DEB_BUILD_OPTIONS: noopt, nostrip, parallel=N; DEB_BUILD_MAINT_OPTIONS,
# hardening=+all unless set), then shown, checked, and given to lintian.
# Two runs from one commit give the same bytes: every time in the package is
# the last commit's (SOURCE_DATE_EPOCH), every owner root, every list sorted,
# and the unpacked source is named "." in what is compiled.
ROZED_BUILD_DIR=${ROZED_BUILD_DIR:-build-package}
# shellcheck source=setup.sh
. "$(dirname "$0")/setup.sh"
need cmake g++ make libsdl2-dev libpng-dev dpkg-dev lintian
mkdir -p "$build"
build=$(realpath "$build")
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2> /dev/null || stat -c %Y CMakeLists.txt)
fi
export SOURCE_DATE_EPOCH
arch=$(dpkg --print-architecture)

# The source is what the tarball holds, and nothing else of the checkout.
dist=$(ROZED_DIST_DIR=$build ./scripts/dist.sh)
tarball=${dist%%$'\n'*}
version=$(cmake -DPRINT=version -P packaging/release.cmake)
src=$build/rozed-evoruzod-$version
rm -rf "$src"
tar -xzf "$tarball" -C "$build"
obj=$src/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)

# The distribution's flags. dpkg-buildflags runs in the source, so that its
# -ffile-prefix-map names it "."; CMake takes no CPPFLAGS, so they go first
# in the compiler's flags. The build type None adds no flags of its own.
export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS-hardening=+all}
buildflag() { (cd "$src" && dpkg-buildflags --get "$1"); }
cxxflags="$(buildflag CPPFLAGS) $(buildflag CXXFLAGS)"
ldflags=$(buildflag LDFLAGS)
options=" ${DEB_BUILD_OPTIONS:-} "
jobs=$parallel
[[ $options =~ [[:space:]]parallel=([0-9]+)[[:space:]] ]] && jobs=${BASH_REMATCH[1]}
generator=()
command -v ninja > /dev/null && generator=(-G Ninja)
cmake -S "$src" -B "$obj" "${generator[@]}" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="$cxxflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DROZED_TESTS=OFF -DROZED_WERROR="${ROZED_WERROR:-OFF}" \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DROZED_INSTALL_DATADIR=share/games/rozed-evoruzod \
    > "$build/configure.log" || { cat "$build/configure.log"; exit 1; }
cmake --build "$obj" --target rozed rozed-headless --parallel "$jobs"
for flag in -Wformat -Werror=format-security; do
    grep -q -- "^CMAKE_CXX_FLAGS:.* $flag\( \|$\)" "$obj/CMakeCache.txt" ||
        { echo "FAIL: the build's flags leave out $flag"; exit 1; }
done

# The tree the package holds, as it will be installed.
root=$build/package-root
rm -rf "$root"
DESTDIR=$root cmake --install "$obj" > "$build/install.log" || { cat "$build/install.log"; exit 1; }
doc=$root/usr/share/doc/rozed-evoruzod
[[ $options =~ [[:space:]]nostrip[[:space:]] ]] ||
    strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/games/rozed" \
        "$root/usr/games/rozed-headless"
gzip -9n "$root/usr/share/man/man6/rozed.6" "$root/usr/share/man/man6/rozed-headless.6"
# The changelog is made from the release notes when the build is configured.
gzip -9n -c "$obj/changelog" > "$doc/changelog.gz"
# Documentation over 4 KiB goes compressed, as policy asks (the copyright
# file never).
find "$doc" -type f ! -name copyright ! -name '*.gz' -size +4k -exec gzip -9n {} +
install -D -m 0644 "$src/packaging/lintian-overrides" "$root/usr/share/lintian/overrides/rozed-evoruzod"

mkdir -p "$root/DEBIAN"
# The runtime libraries the program really links, as dpkg-shlibdeps finds
# them (SDL2, libpng and the C++ runtime); never a -dev package. It wants a
# source package's control file, so it is given an empty one to read.
shlibs=$(mktemp -d)
trap 'rm -rf "$shlibs"' EXIT
mkdir "$shlibs/debian" && touch "$shlibs/debian/control"
depends=$(cd "$shlibs" && dpkg-shlibdeps -O "$root/usr/games/rozed" "$root/usr/games/rozed-headless" 2> "$build/shlibdeps.log" | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { cat "$build/shlibdeps.log"; echo "FAIL: dpkg-shlibdeps found no dependencies"; exit 1; }
size=$(du -s --apparent-size -k --exclude=DEBIAN "$root" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" -e "s/@DEPENDS@/$depends/" \
    "$src/packaging/control.in" > "$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) > "$root/DEBIAN/md5sums"

# Fixed modes, times and order; dpkg-deb makes the owners root.
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root/usr/games/rozed" "$root/usr/games/rozed-headless"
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
    ./usr/share/doc/rozed-evoruzod/README.gz \
    ./usr/share/applications/org.rozedevoruzod.RozedEvoruzod.desktop \
    ./usr/share/metainfo/org.rozedevoruzod.RozedEvoruzod.metainfo.xml \
    ./usr/share/icons/hicolor/256x256/apps/org.rozedevoruzod.RozedEvoruzod.png; do
    grep -qxF "$f" <<< "$contents" || { echo "FAIL: not in the package: $f"; failures=1; }
done

echo "---- lintian --fail-on error,warning (every tag shown, overrides too) ----"
# A binary kept unstripped because it was asked for is no fault of the package.
suppress=()
[[ $options =~ [[:space:]]nostrip[[:space:]] ]] && suppress=(--suppress-tags unstripped-binary-or-object) &&
    echo "DEB_BUILD_OPTIONS has nostrip: lintian's unstripped-binary-or-object is left out"
if lintian --fail-on error,warning --display-info --show-overrides "${suppress[@]}" "$deb" > "$build/lintian.log" 2>&1; then
    cat "$build/lintian.log"
    echo "lintian: no error and no warning"
else
    cat "$build/lintian.log"
    echo "FAIL: lintian found errors or warnings"
    failures=1
fi
[ $failures -eq 0 ] && echo "package: $deb, md5 $(md5sum < "$deb" | cut -d' ' -f1), depends: $depends" &&
    echo "built from $tarball ($(cut -d' ' -f1 "$tarball.sha256")) in $obj"
exit $failures
