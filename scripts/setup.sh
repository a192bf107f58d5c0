#!/usr/bin/env bash
# Installs the Debian packages Kelvoran needs, when missing:
#   scripts/setup.sh          to build and run the programs
#   scripts/setup.sh test     also to build and run every test and the package
#   scripts/setup.sh bench    also to build the benchmarks
set -euo pipefail

packages=(g++ cmake make pkg-config libwxgtk3.2-dev portaudio19-dev)
case "${1:-}" in
  "") ;;
  test)
    packages+=(libgtest-dev libgmock-dev
      # test fixtures written by the tools users have
      sox python3
      # GUI tests on a virtual display, and under a window manager as on a desktop
      xvfb xauth openbox x11-utils libx11-dev
      # the Debian package: made by cpack, its libraries found, its files checked
      dpkg-dev desktop-file-utils appstream groff-base) ;;
  bench)
    # the peers the benchmarks compare with
    packages+=(libbenchmark-dev libsndfile1-dev libsamplerate0-dev xvfb xauth) ;;
  *)
    echo "usage: scripts/setup.sh [test|bench]" >&2
    exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
