#!/usr/bin/env bash
# The release packages as their users get them: scripts/package.sh from this tree, the
# checksums, the shipped binaries (stripped, no build folder in them, the module static with a
# fixed PE time stamp), the zip's and the deb's contents, lintian, the deb installed and its hack
# run from /usr/libexec/xscreensaver under the XScreenSaver daemon and removed again (as root
# with dpkg on this machine, else unpacked into a scratch folder), the installer under Wine in a
# fresh prefix of its own (tests/windows/installer), and a second build of the same sources in
# another folder giving the same bytes.
# Usage: tests/packages/packages_test.sh   (scripts/test.sh runs it)
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD

failures=0
fail() { echo "packages_test: FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "packages_test: ok: $*"; }

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
scripts/package.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release-linux/CMakeCache.txt)
out=build/package
setup=$out/Plinvar-$version-setup.exe
zip=$out/Plinvar-$version-win64.zip
deb=$out/plinvar_${version}_amd64.deb
scr=build/release-windows/Plinvar.scr
hack=build/release-linux/plinvar
work=$(mktemp -d /tmp/plinvar-packages-XXXXXX)
installed=0
cleanup() {
  # A run that stops half-way takes its package off the machine again.
  if [ "$installed" = 1 ]; then dpkg --purge plinvar >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# --- Checksums and the shipped binaries.
(cd "$out" && sha256sum --quiet -c SHA256SUMS) && pass "SHA256SUMS" || fail "SHA256SUMS do not verify"
[ "$(ls "$out" | LC_ALL=C sort | tr '\n' ' ')" = "Plinvar-$version-setup.exe Plinvar-$version-win64.zip SHA256SUMS plinvar_${version}_amd64.deb " ] ||
  fail "build/package holds: $(ls "$out" | tr '\n' ' ')"
# (Outputs are read whole before grep looks at them: a grep -q that stops reading early would
# fail the pipe.)
for binary in "$scr" "$hack"; do
  grep -q '\.debug' <<<"$(objdump -h "$binary")" && fail "$binary has debug sections"
  grep -qF "$top" <<<"$(strings -a "$binary")" && fail "$binary names the build folder $top"
done
headers=$(x86_64-w64-mingw32-objdump -p "$scr")
grep -q '^Time/Date[[:space:]]*Thu Jan  1 00:00:00 1970' <<<"$headers" ||
  fail "Plinvar.scr's PE time stamp is not fixed"
dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' | LC_ALL=C sort | tr '\n' ' ')
case "$dlls" in
  *libstdc++*|*libgcc*|*libwinpthread*) fail "Plinvar.scr needs a runtime DLL beside it: $dlls" ;;
esac
pass "binaries stripped, without the build folder; the module static ($dlls)"

# --- The zip: the module and its README, dated by the last commit.
want="Plinvar/ Plinvar/Plinvar.scr Plinvar/README.txt "
[ "$(unzip -Z1 "$zip" | tr '\n' ' ')" = "$want" ] || fail "the zip holds $(unzip -Z1 "$zip" | tr '\n' ' ')"
# zip keeps local times to two seconds, in UTC here: each one within a second of the commit's.
while read -r day_time; do
  at=$(TZ=UTC date -d "${day_time:0:4}-${day_time:4:2}-${day_time:6:2} ${day_time:9:2}:${day_time:11:2}:${day_time:13:2}" +%s)
  [ $((at - SOURCE_DATE_EPOCH)) -ge -1 ] && [ $((at - SOURCE_DATE_EPOCH)) -le 1 ] ||
    fail "a time in the zip, $day_time, is not the last commit's"
done < <(zipinfo -T "$zip" | awk '$1 ~ /^[-d]/ { print $7 }')
unzip -p "$zip" Plinvar/Plinvar.scr | cmp -s - "$scr" || fail "the zip's module is not the release build's"
readme=$(unzip -p "$zip" Plinvar/README.txt)
grep -q 'Copyright the Plinvar authors. The licence is to be announced.' <<<"$readme" ||
  fail "the zip's README has no copyright line"
grep -q "Plinvar $version" <<<"$readme" || fail "the zip's README names no version $version"
pass "zip"

# --- The deb: its files, its Depends, lintian.
files=(/usr/libexec/xscreensaver/plinvar /usr/share/doc/plinvar/changelog.gz
       /usr/share/doc/plinvar/copyright /usr/share/man/man6/plinvar.6.gz
       /usr/share/xscreensaver/config/plinvar.xml)
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | LC_ALL=C sort | tr '\n' ' ')
[ "$listed" = "$(printf '%s ' "${files[@]}")" ] || fail "the deb holds $listed"
depends=$(dpkg-deb -f "$deb" Depends)
depends_names=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")
for library in libc6 libx11-6 libgdk-pixbuf-2.0-0 libstdc++6; do
  grep -qxF "$library" <<<"$depends_names" || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the deb's version is not $version"
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/plinvar/copyright)
grep -q 'Copyright the Plinvar authors' <<<"$copyright" || fail "the copyright file names no authors"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man6/plinvar.6.gz | gzip -t ||
  fail "the manual is no gzip file"
if lintian_out=$(lintian --fail-on error "$deb" 2>&1); then
  pass "lintian: no error${lintian_out:+ (}$(grep -E '^[WI]:' <<<"$lintian_out" | tr '\n' ' ')${lintian_out:+)}"
else
  fail "lintian: $lintian_out"
fi

# --- The deb installed: its hack under the daemon from where it is installed, then removed.
cmake --preset linux >/dev/null
cmake --build --preset linux --target linux_daemon_test >/dev/null
daemon_test() {
  PLINVAR_HACK=$1 "$top/build/linux/linux_daemon_test" \
    --gtest_filter='Hack_Under_The_Daemon.Activated_Shimmers_The_Desktop_Deactivated_Ends_Within_Two_Seconds'
}
if [ "$(id -u)" -eq 0 ]; then
  # A run that failed half-way may have left it installed.
  status() { dpkg-query -W -f='${Status}' plinvar 2>/dev/null || true; }
  [ "$(status)" = "install ok installed" ] && dpkg --purge plinvar >/dev/null
  dpkg -i "$deb" >/dev/null
  installed=1
  for file in "${files[@]}"; do [ -f "$file" ] || fail "dpkg -i did not install $file"; done
  (cd "$work" && daemon_test /usr/libexec/xscreensaver/plinvar) && pass "the installed hack under the daemon" ||
    fail "the installed hack under the daemon"
  dpkg -r plinvar >/dev/null
  installed=0
  for file in "${files[@]}"; do [ ! -e "$file" ] || fail "dpkg -r left $file"; done
  [ ! -e /usr/share/doc/plinvar ] || fail "dpkg -r left /usr/share/doc/plinvar"
  [ "$(status)" != "install ok installed" ] || fail "dpkg -r left plinvar installed"
  pass "dpkg -i, dpkg -r"
else
  # Without root no dpkg database is ours to change: the hack runs from the unpacked tree.
  dpkg-deb -x "$deb" "$work/root"
  chmod 755 "$work" "$work/root"
  (cd "$work" && daemon_test "$work/root/usr/libexec/xscreensaver/plinvar") &&
    pass "the unpacked hack under the daemon" || fail "the unpacked hack under the daemon"
fi

# --- The installer under Wine, in a fresh prefix of its own.
cmake --preset windows >/dev/null
cmake --build --preset windows --target installer_test >/dev/null
(
  rm -rf build/wineprefix-install
  export WINEPREFIX=$top/build/wineprefix-install PLINVAR_XVFB=1
  # shellcheck source=scripts/wine-env.sh
  source scripts/wine-env.sh
  PLINVAR_SETUP=$(winepath -w "$setup") PLINVAR_RELEASE_SCR=$(winepath -w "$scr") \
    wine build/windows/installer_test.exe
) && pass "the installer under Wine" || fail "the installer under Wine"

# --- The same sources built again in another folder give the same bytes.
second=$work/second/Plinvar
mkdir -p "$second"
git ls-files -z -c -o --exclude-standard | tar -c --null -T - | tar -x -C "$second"
(cd "$second" && scripts/package.sh >/dev/null)
for file in "$zip" "$deb" "$setup" "$scr" "$hack"; do
  if cmp -s "$file" "$second/$file"; then pass "the same bytes from $second: $file"; else
    fail "$file differs when built in $second"; fi
done

if [ "$failures" -gt 0 ]; then
  echo "packages_test: $failures failures" >&2
  exit 1
fi
echo "packages_test: passed"
