#!/usr/bin/env bash
# Installs the packages the build and the tests need, when they are missing and we are root.
set -euo pipefail
packages=(cmake ninja-build g++ make libgtest-dev googletest libbenchmark-dev python3
          g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64 wine32:i386
          xvfb xdotool imagemagick fonts-ipafont-gothic
          clang libclang-rt-14-dev locales hyperfine time librsvg2-bin cmark-gfm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages (install them as root): ${missing[*]}" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  # The 32-bit Wine comes from the i386 architecture.
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
