# Sourced by the test and demo scripts: a private Wine prefix and, without a
# display (or with KROMIX_XVFB=1), a private Xvfb server, all in a temporary
# folder that is removed on exit.
#   wine_env_start   sets WINEPREFIX, DISPLAY, WINELOADER and starts a wineserver
#   wine_env_stop    stops everything and removes the folder (also on exit)

WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

wine_env_start() {
  KROMIX_TMP=$(mktemp -d /tmp/kromix-wine.XXXXXX)
  export WINEPREFIX="$KROMIX_TMP/prefix"
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINELOADER=$WINE64
  trap wine_env_stop EXIT

  if [ -z "${DISPLAY:-}" ] || [ "${KROMIX_XVFB:-0}" = 1 ]; then
    local n
    for n in $(seq 90 140); do
      [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$KROMIX_TMP/xvfb.log" 2>&1 &
    KROMIX_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  fi

  mkdir -p "$WINEPREFIX"
  # A persistent server makes each program start in ~60 ms instead of ~1.2 s.
  "$WINESERVER" -p
  # Boot the prefix with the server already up, so that the background services
  # it starts write to this log and never hold a test runner's output pipe open.
  "$WINE64" wineboot --init >"$KROMIX_TMP/wineboot.log" 2>&1 || true
  # Without these fonts Tahoma falls back to another face and caption buttons lose their glyphs.
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
}

wine_env_stop() {
  [ -n "${WINEPREFIX:-}" ] && WINEPREFIX="$WINEPREFIX" "$WINESERVER" -k >/dev/null 2>&1 || true
  [ -n "${KROMIX_XVFB_PID:-}" ] && kill "$KROMIX_XVFB_PID" 2>/dev/null || true
  [ -n "${KROMIX_TMP:-}" ] && rm -rf "$KROMIX_TMP"
  KROMIX_TMP= KROMIX_XVFB_PID=
}
