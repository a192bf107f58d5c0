#!/usr/bin/env bash
# Installs the Debian packages Kelvoran needs to build, run and test, when missing.
set -euo pipefail

packages=(g++ cmake make pkg-config libwxgtk3.2-dev libgtest-dev libgmock-dev libbenchmark-dev libsndfile1-dev libsamplerate0-dev portaudio19-dev xvfb xauth
  # test fixtures written by the tools users have
  sox python3
  # GUI tests under a window manager, as on a desktop
  openbox x11-utils libx11-dev
  # the Debian package: made by cpack, its libraries found, its files checked
  dpkg-dev desktop-file-utils appstream groff-base)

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
