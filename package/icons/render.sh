#!/usr/bin/env bash
# Renders the committed PNG sizes of the icon from kelvoran.svg. Run by hand after
# changing the drawing (needs rsvg-convert, Debian package librsvg2-bin); the build
# only installs the results.
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 64 128; do
  mkdir -p "${size}x${size}"
  rsvg-convert -w "$size" -h "$size" kelvoran.svg -o "${size}x${size}/kelvoran.png"
done
