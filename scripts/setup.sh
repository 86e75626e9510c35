#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the demo
# need on a fresh Debian 12 (amd64). Installs only what is missing.
# The 32-bit Wine loader (wine32:i386, the one that runs the shipped 32-bit
# programs) needs the i386 architecture, which is added first when missing.
set -euo pipefail

packages=(
  cmake make g++ git ca-certificates
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  wine64 wine32:i386 fonts-wine xvfb xdotool imagemagick x11-utils
  libx11-dev libxtst-dev
  python3 python3-pil
  clang libclang-rt-14-dev
)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

foreign=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup: adding the i386 architecture (for the 32-bit Wine loader)"
  "${sudo_cmd[@]}" dpkg --add-architecture i386
  foreign=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]} || foreign)); then
  "${sudo_cmd[@]}" apt-get update -qq
fi
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
