#!/usr/bin/env bash
# Usage: run_scaled.sh TESTS.exe SCREENSHOTS DPI...
# Runs the scaled-form tests of TESTS once per DPI, each in a fresh Wine
# session: a copy of the run's prefix ($WINEPREFIX, made by scripts/wine-env.sh)
# with a wineserver of its own and the screen's LogPixels set before the
# program starts, on the run's X display. Wine gives every program of a
# session one scale, so a session per scale is the only way to see each one.
# Screenshots land in SCREENSHOTS/dpiN/, as PNG when ImageMagick is there.
set -uo pipefail
tests=$1
shots=$2
shift 2
server=/usr/lib/wine/wineserver
loader=${WINELOADER:-/usr/lib/wine/wine64}
if [ -z "${WINEPREFIX:-}" ] || [ ! -d "$WINEPREFIX" ]; then
  echo "run_scaled: WINEPREFIX names no Wine prefix (start the run through scripts/wine-env.sh)" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "run_scaled: no DISPLAY for the windows (start the run through scripts/wine-env.sh)" >&2
  exit 1
fi
base=$WINEPREFIX
work=$(mktemp -d /tmp/kromix-dpi.XXXXXX)
cleanup() {
  [ -n "${session:-}" ] && WINEPREFIX="$session" "$server" -k >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

failed=0
for dpi in "$@"; do
  session=$work/prefix-$dpi
  cp -a "$base" "$session"
  export WINEPREFIX=$session
  "$server" -p
  # Wine 8 takes the scale from the user's desktop settings; the value under
  # the current hardware profile is set too, as Windows keeps it there.
  "$loader" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  "$loader" reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  echo "== $dpi dpi"
  if ! KX_EXPECT_DPI=$dpi "$loader" "$tests" --gtest_brief=1 --gtest_filter='Scaled*'; then
    echo "run_scaled: the forms failed their checks at $dpi dpi" >&2
    failed=1
  fi
  "$server" -k >/dev/null 2>&1
  "$server" -w >/dev/null 2>&1
  rm -rf "$session"
  session=
done
if command -v convert >/dev/null; then
  for f in "$shots"/dpi*/*.bmp; do
    [ -f "$f" ] && { convert "$f" "${f%.bmp}.png" || failed=1; }
  done
fi
exit "$failed"
