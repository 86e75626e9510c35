# Sourced by the test, demo and measuring scripts: a private Wine prefix and a
# private Xvfb server, all in a temporary folder that is removed on exit. The
# windows stay off the user's desktop and xdotool never takes their mouse.
#   wine_env_start [LOADER]
#                    sets WINEPREFIX, DISPLAY, WINELOADER (LOADER, by default
#                    wine64; $WINE32 for the 32-bit programs) and starts a
#                    wineserver; returns 1, with the reason on stderr, when a
#                    step fails
#   wine_env_stop    stops everything and removes the folder (also on exit)
#   wine_bin_folder TOOL FOLDER EXE...
#                    prints FOLDER's absolute path (default: build/win64/bin)
#                    when it holds every EXE; else says which is missing,
#                    naming TOOL, and returns 1
# KROMIX_REAL_DISPLAY=1 uses the X server of $DISPLAY instead of a private one
# (to watch the tests or the demo); it must be set and answer.

WINE64=/usr/lib/wine/wine64
WINE32=/usr/lib/wine/wine  # the 32-bit loader (Debian package wine32:i386)
WINESERVER=/usr/lib/wine/wineserver
# How long Xvfb and wineboot may take on a busy machine before it counts as failed.
KROMIX_XVFB_START_S=${KROMIX_XVFB_START_S:-30}
KROMIX_WINEBOOT_S=${KROMIX_WINEBOOT_S:-300}
# The private X server's screen, WIDTHxHEIGHTxDEPTH.
KROMIX_XVFB_SCREEN=${KROMIX_XVFB_SCREEN:-1280x1024x24}

wine_bin_folder() {
  local tool=$1 given=$2 folder exe
  shift 2
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  folder=$(cd "${given:-$root/build/win64/bin}" 2>/dev/null && pwd) || {
    echo "$tool: no folder ${given:-$root/build/win64/bin}; build the x86_64 programs first" >&2
    return 1
  }
  for exe in "$@"; do
    if [ ! -f "$folder/$exe" ]; then
      echo "$tool: $folder/$exe is not built (cmake --build build/win64)" >&2
      return 1
    fi
  done
  echo "$folder"
}

wine_env_start() {
  KROMIX_TMP=$(mktemp -d /tmp/kromix-wine.XXXXXX)
  export WINEPREFIX="$KROMIX_TMP/prefix"
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # Wine starts every further program through this loader (the other
  # machine's loader for a program of the other machine).
  export WINELOADER=${1:-$WINE64}
  trap wine_env_stop EXIT

  if [ "${KROMIX_REAL_DISPLAY:-0}" = 1 ]; then
    if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
      echo "wine-env: KROMIX_REAL_DISPLAY=1 but DISPLAY='${DISPLAY:-}' has no X server that answers" >&2
      return 1
    fi
    echo "wine-env: using the real display $DISPLAY"
  else
    wine_env_start_xvfb || return 1
  fi

  mkdir -p "$WINEPREFIX"
  # A persistent server makes each program start in ~60 ms instead of ~1.2 s.
  "$WINESERVER" -p
  # Boot the prefix with the server already up, so that the background services
  # it starts write to this log and never hold a test runner's output pipe open.
  local status=0
  timeout "$KROMIX_WINEBOOT_S" "$WINE64" wineboot --init >"$KROMIX_TMP/wineboot.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "wine-env: wineboot --init failed (exit $status$( [ "$status" = 124 ] && echo ", no end within ${KROMIX_WINEBOOT_S} s")) in $WINEPREFIX; its output:" >&2
    tail -n 40 "$KROMIX_TMP/wineboot.log" >&2
    return 1
  fi
  # 32-bit programs need the prefix's syswow64, which wineboot makes only when
  # the 32-bit loader is installed and runs; without it they fail with "could
  # not load kernel32.dll".
  if [ "$WINELOADER" = "$WINE32" ] && [ ! -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then
    echo "wine-env: the prefix $WINEPREFIX has no syswow64, so 32-bit programs cannot run in it (is $WINE32, package wine32:i386, installed and able to run?)" >&2
    return 1
  fi
  # Without these fonts Tahoma falls back to another face and caption buttons lose their glyphs.
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
}

# Xvfb picks a free display number itself and writes it to the pipe once it
# accepts clients, so two runs at once never race for a number. A server that
# dies first closes the pipe, which ends the read at once.
wine_env_start_xvfb() {
  local fifo="$KROMIX_TMP/displayfd" n=
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$KROMIX_XVFB_SCREEN" -nolisten tcp 3>"$fifo" >"$KROMIX_TMP/xvfb.log" 2>&1 &
  KROMIX_XVFB_PID=$!
  local got=0 problem=
  read -r -t "$KROMIX_XVFB_START_S" n <"$fifo" || got=$?
  if ! [[ $n =~ ^[0-9]+$ ]]; then
    if [ "$got" -gt 128 ]; then
      problem="it gave no display number within $KROMIX_XVFB_START_S s"
    else
      problem="it ended before it accepted clients"
    fi
  elif ! DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
    problem="its display :$n does not answer"
  fi
  if [ -n "$problem" ]; then
    echo "wine-env: Xvfb did not start: $problem; its output:" >&2
    cat "$KROMIX_TMP/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$n"
}

wine_env_stop() {
  [ -n "${WINEPREFIX:-}" ] && WINEPREFIX="$WINEPREFIX" "$WINESERVER" -k >/dev/null 2>&1 || true
  [ -n "${KROMIX_XVFB_PID:-}" ] && kill "$KROMIX_XVFB_PID" 2>/dev/null || true
  [ -n "${KROMIX_TMP:-}" ] && rm -rf "$KROMIX_TMP"
  KROMIX_TMP= KROMIX_XVFB_PID=
}
