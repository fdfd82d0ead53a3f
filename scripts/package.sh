#!/usr/bin/env bash
# Builds the release packages from clean builds of what they ship (the presets release-windows
# and release-linux: Plinvar.scr and plinvar alone, optimised, stripped) and writes
# build/package/: Plinvar-VERSION-setup.exe (NSIS, per user), Plinvar-VERSION-win64.zip,
# plinvar_VERSION_amd64.deb and SHA256SUMS over the three. VERSION is the project's, in
# CMakeLists.txt. Every time stamp is the last commit's (SOURCE_DATE_EPOCH, when not given), so
# the same commit gives the same bytes from any folder.
# Usage: scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh >/dev/null

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
# zip keeps local times, and file modes follow the umask: neither may depend on the machine.
export TZ=UTC
umask 022

rm -rf build/release-windows build/release-linux build/package build/package-stage
cmake --preset release-windows >/dev/null
cmake --build --preset release-windows
cmake --preset release-linux >/dev/null
cmake --build --preset release-linux
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release-linux/CMakeCache.txt)
[ -n "$version" ] || { echo "package: no project version" >&2; exit 1; }

out=build/package
stage=build/package-stage
mkdir -p "$out" "$stage"
stamp() { find "$@" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +; }

# --- The zip: a folder Plinvar holding the module and how to install it.
zip_root=$stage/zip
mkdir -p "$zip_root/Plinvar"
cp build/release-windows/Plinvar.scr "$zip_root/Plinvar/Plinvar.scr"
sed "s/@VERSION@/$version/g; s/\$/\r/" packaging/README.txt >"$zip_root/Plinvar/README.txt"
chmod 755 "$zip_root/Plinvar"
chmod 644 "$zip_root/Plinvar/Plinvar.scr" "$zip_root/Plinvar/README.txt"
stamp "$zip_root"
# Named one by one: a recursive zip would take the folder's order on disk. -X: no owners.
(cd "$zip_root" && zip -q -X "../Plinvar-$version-win64.zip" Plinvar/ Plinvar/Plinvar.scr Plinvar/README.txt)
mv "$stage/Plinvar-$version-win64.zip" "$out/"

# --- The installer, over the same module with the same time stamp.
makensis -V2 -DVERSION="$version" -DSCR="$PWD/$zip_root/Plinvar/Plinvar.scr" \
  -DOUTFILE="$PWD/$out/Plinvar-$version-setup.exe" packaging/Plinvar.nsi

# --- The Debian package, laid out from the Linux build's install tree and built with dpkg-deb.
# dpkg-shlibdeps looks for the package's tree as debian/PACKAGE beside debian/control.
deb_root=$stage/debian/plinvar
DESTDIR=$PWD/$deb_root cmake --install build/release-linux --prefix /usr >/dev/null
manual=$deb_root/usr/share/man/man6/plinvar.6
[ -f "$manual" ] || { echo "package: the Linux build installs no manual ($manual)" >&2; exit 1; }
gzip -9n "$manual"
# The compiler's name and version, which Debian's own packages drop too.
objcopy --remove-section=.comment "$deb_root/usr/libexec/xscreensaver/plinvar"
doc=$deb_root/usr/share/doc/plinvar
mkdir -p "$doc"
cp packaging/debian/copyright "$doc/copyright"
sed "s/@VERSION@/$version/g; s/@DATE@/$(date -u -R -d "@$SOURCE_DATE_EPOCH")/" \
  packaging/debian/changelog | gzip -9n >"$doc/changelog.gz"
find "$deb_root" -type d -exec chmod 755 {} +
find "$deb_root" -type f -exec chmod 644 {} +
chmod 755 "$deb_root/usr/libexec/xscreensaver/plinvar"

# Depends from the libraries the hack links, as dpkg-shlibdeps reads them.
printf 'Source: plinvar\n\nPackage: plinvar\nArchitecture: amd64\n' >"$stage/debian/control"
depends=$(cd "$stage" && dpkg-shlibdeps -O debian/plinvar/usr/libexec/xscreensaver/plinvar |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "package: dpkg-shlibdeps gave no Depends" >&2; exit 1; }
# In KiB, each file rounded up and each folder one, as dpkg-gencontrol counts: du would count
# what the folders take on this file system.
installed_size=$(find "$deb_root/usr" -printf '%y %s\n' |
  awk '$1 == "f" { kib += int(($2 + 1023) / 1024); next } { kib += 1 } END { print kib }')

mkdir -p "$deb_root/DEBIAN"
sed "s/@VERSION@/$version/; s/@DEPENDS@/$depends/; s/@INSTALLED_SIZE@/$installed_size/" \
  packaging/debian/control >"$deb_root/DEBIAN/control"
(cd "$deb_root" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$deb_root/DEBIAN/md5sums"
chmod 644 "$deb_root/DEBIAN/control" "$deb_root/DEBIAN/md5sums"
stamp "$deb_root"
dpkg-deb --root-owner-group -Zxz --build "$deb_root" "$out/plinvar_${version}_amd64.deb" >/dev/null

(cd "$out" && sha256sum "Plinvar-$version-setup.exe" "Plinvar-$version-win64.zip" \
  "plinvar_${version}_amd64.deb" >SHA256SUMS)
rm -rf "$stage"
echo "package: $out"
ls -l "$out"
