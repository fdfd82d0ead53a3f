#!/usr/bin/env bash
# Installs what a Debian 12 build machine lacks for both builds: the host toolchain, the
# mingw-w64 cross compilers, Wine, Xvfb and the helpers the Windows-side tests use.
# Safe to run again: it only asks apt for packages that are not there yet.
set -euo pipefail

want=(cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev
      g++-mingw-w64-x86-64 wine wine64 xvfb xdotool imagemagick x11-apps x11-xserver-utils
      fonts-ipafont-gothic fonts-wine locales python3 valgrind)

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

# The Japanese locale gives Wine the ANSI code page 932 for the profile tests.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  echo "setup: generating ja_JP.UTF-8"
  "${sudo_cmd[@]}" sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
echo "setup: ready"
