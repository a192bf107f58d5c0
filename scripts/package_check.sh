#!/usr/bin/env bash
# Makes the Debian package from a built tree and checks it: every file a user
# needs is in its contents list, the package's record names its run-time
# libraries, the desktop entry and the AppStream record validate, the manual
# pages format without a warning, the icons have their sizes, and the packed
# batch tool runs.
#
#   scripts/package_check.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: package_check.sh BUILD_DIR}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvoran-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

if ! (cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB"
  exit 1
fi
debs=("$work"/out/kelvoran_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { fail "one kelvoran_*.deb expected in $work/out"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"

# The contents list: paths as dpkg-deb prints them, "./usr/...".
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|/$||' >"$work/contents"
expected=(
  ./usr/bin/kelvoran
  ./usr/bin/kelvoran-batch
  ./usr/share/applications/kelvoran.desktop
  ./usr/share/metainfo/org.kelvoran.Kelvoran.metainfo.xml
  ./usr/share/icons/hicolor/32x32/apps/kelvoran.xpm
  ./usr/share/icons/hicolor/48x48/apps/kelvoran.png
  ./usr/share/icons/hicolor/64x64/apps/kelvoran.png
  ./usr/share/icons/hicolor/128x128/apps/kelvoran.png
  ./usr/share/icons/hicolor/scalable/apps/kelvoran.svg
  ./usr/share/man/man1/kelvoran.1.gz
  ./usr/share/man/man1/kelvoran-batch.1.gz
  ./usr/share/doc/kelvoran/copyright
)
# The whole help book, page by page.
while IFS= read -r page; do
  expected+=("./usr/share/kelvoran/help/${page#"$root/help/"}")
done < <(find "$root/help" -type f | sort)
for path in "${expected[@]}"; do
  grep -qxF "$path" "$work/contents" || fail "not in the package: $path"
done

# The record: name, version and the libraries found by dpkg-shlibdeps.
[ "$(dpkg-deb -f "$deb" Package)" = kelvoran ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for library in 'libwxgtk3\.[0-9]+' 'libwxbase3\.[0-9]+' 'libstdc\+\+6' libc6; do
  grep -qE "(^|, )$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

dpkg-deb -x "$deb" "$work/root"
share="$work/root/usr/share"
desktop-file-validate "$share/applications/kelvoran.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/org.kelvoran.Kelvoran.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }

for page in kelvoran kelvoran-batch; do
  warnings=$(zcat "$share/man/man1/$page.1.gz" | LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 2>&1)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
done

# A PNG's width and height are the big-endian words at bytes 16 and 20.
for size in 48 64 128; do
  read -r width height < <(od -An -tu1 -j16 -N8 "$share/icons/hicolor/${size}x${size}/apps/kelvoran.png" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  [ "$width $height" = "$size $size" ] || fail "icon ${size}x${size} is ${width}x${height}"
done

"$work/root/usr/bin/kelvoran-batch" --version >/dev/null || fail "the packed kelvoran-batch does not run"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; contents:" >&2
  cat "$work/contents" >&2
  exit 1
fi
echo "package checked: ${#expected[@]} paths, Depends: $depends"
