#!/usr/bin/env bash
# Installs what a Debian 12 build machine lacks for every build: the host toolchain, the
# mingw-w64 cross compilers, Wine, Xvfb and the helpers the Windows-side tests use, the X11 and
# gdk-pixbuf headers of the Linux hack, XScreenSaver with a user to run it as for its tests,
# NSIS, lintian and the Debian tools for the packages, and clang with libFuzzer for the fuzzers.
# Safe to run again: it only asks apt for packages that are not there yet.
set -euo pipefail

want=(cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev
      g++-mingw-w64-x86-64 wine wine64 xvfb xdotool imagemagick x11-apps x11-xserver-utils
      fonts-ipafont-gothic fonts-wine locales python3 valgrind
      pkg-config libx11-dev libxtst-dev libxfixes-dev libgdk-pixbuf-2.0-dev xscreensaver
      nsis lintian dpkg-dev fakeroot zip unzip
      clang libclang-rt-14-dev libjpeg-dev libjpeg-turbo-progs)

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Japanese locale gives Wine the ANSI code page 932, the English one 1252, for the
# Windows-side tests of either system.
for loc in ja_JP en_US; do
  if ! locale -a 2>/dev/null | grep -qi "^$loc\.utf-\?8$"; then
    echo "setup: generating $loc.UTF-8"
    "${sudo_cmd[@]}" sed -i "s/^# *\($loc.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$loc.UTF-8 UTF-8" /etc/locale.gen || echo "$loc.UTF-8 UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo_cmd[@]}" locale-gen >/dev/null
  fi
done
# The daemon refuses to start hacks as root: its tests run it as this user.
if [ "$(id -u)" -eq 0 ] && ! id plinvar-test >/dev/null 2>&1; then
  echo "setup: adding the user plinvar-test for the XScreenSaver tests"
  useradd -m plinvar-test
fi
echo "setup: ready"
