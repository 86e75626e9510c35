#!/usr/bin/env bash
# Checks that Windows programs import only DLLs that every Windows has, so that
# they run from a bare folder: no C++, GCC or thread runtime DLL may be needed
# beside them (the build links those statically). It also checks the functions
# imported by name from USER32: the screen-scale functions of later Windows
# must be looked up at run time (GetProcAddress), as a program that imports
# one does not start on a Windows without it.
#
# Usage: bash scripts/check-imports.sh [--objdump TOOL] PROGRAM.exe...
#   --objdump  the objdump that reads the programs (default: the mingw-w64
#              one of each program's machine, 32- or 64-bit)
# Prints each program's imports; exits 1 naming every program and DLL that is
# not allowed, every USER32 function it must not import, or a program that is
# missing or cannot be read.
set -euo pipefail

objdump=
if [ "${1:-}" = --objdump ]; then
  objdump=$2
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "check-imports: no program named (usage: check-imports.sh [--objdump TOOL] PROGRAM.exe...)" >&2
  exit 2
fi

# System DLLs present on every Windows since XP, in upper case.
allowed=" KERNEL32.DLL USER32.DLL GDI32.DLL COMCTL32.DLL COMDLG32.DLL SHELL32.DLL ADVAPI32.DLL"
allowed+=" MSVCRT.DLL OLE32.DLL OLEAUT32.DLL SHLWAPI.DLL VERSION.DLL WINMM.DLL IMM32.DLL WS2_32.DLL "

# USER32 functions that came after the oldest Windows the programs run on.
newer_user32=" GetDpiForWindow GetDpiForSystem GetSystemDpiForProcess GetDpiFromDpiAwarenessContext"
newer_user32+=" GetAwarenessFromDpiAwarenessContext AreDpiAwarenessContextsEqual IsValidDpiAwarenessContext"
newer_user32+=" SetThreadDpiAwarenessContext GetThreadDpiAwarenessContext GetWindowDpiAwarenessContext"
newer_user32+=" SetProcessDpiAwarenessContext SetProcessDPIAware IsProcessDPIAware SetThreadDpiHostingBehavior"
newer_user32+=" AdjustWindowRectExForDpi SystemParametersInfoForDpi GetSystemMetricsForDpi"
newer_user32+=" EnableNonClientDpiScaling LogicalToPhysicalPointForPerMonitorDPI"
newer_user32+=" PhysicalToLogicalPointForPerMonitorDPI SetDialogDpiChangeBehavior"
newer_user32+=" SetDialogControlDpiChangeBehavior GetDpiForShellUIComponent "

# The functions a dump of the import table lists under USER32, one a line: the
# rows after its "DLL Name" up to the next DLL, each "address hint name".
user32_functions() {
  awk '/^[[:space:]]*DLL Name:/ { inside = (toupper($3) == "USER32.DLL"); next }
       inside && NF >= 3 && $1 ~ /^[0-9a-fA-F]+$/ && $2 ~ /^[0-9]+$/ { print $3 }' | tr -d '\r'
}

# The objdump for a program's machine, from the machine field of its PE header.
objdump_for() {
  local pe machine
  pe=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  [ -n "$pe" ] || return 1
  machine=$(od -An -tx2 -j$((pe + 4)) -N2 "$1" 2>/dev/null | tr -d ' ')
  case $machine in
    014c) echo i686-w64-mingw32-objdump ;;
    8664) echo x86_64-w64-mingw32-objdump ;;
    *) return 1 ;;
  esac
}

failed=0
for program in "$@"; do
  if [ ! -f "$program" ]; then
    echo "check-imports: $program: no such file" >&2
    failed=1
    continue
  fi
  tool=$objdump
  if [ -z "$tool" ] && ! tool=$(objdump_for "$program"); then
    echo "check-imports: $program: not a 32- or 64-bit Windows program" >&2
    failed=1
    continue
  fi
  if ! command -v "$tool" >/dev/null; then
    echo "check-imports: $tool is not on PATH (package binutils-mingw-w64)" >&2
    failed=1
    continue
  fi
  if ! dump=$("$tool" -p "$program" 2>&1); then
    echo "check-imports: $program: $tool cannot read it: $dump" >&2
    failed=1
    continue
  fi
  dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr -d '\r')
  if [ -z "$dlls" ]; then
    echo "check-imports: $program: no import table found (is it a Windows program?)" >&2
    failed=1
    continue
  fi
  bad=()
  while read -r dll; do
    upper=${dll^^}
    [[ $allowed == *" $upper "* ]] || bad+=("$dll")
  done <<<"$dlls"
  echo "$program imports: $(tr '\n' ' ' <<<"$dlls")"
  if ((${#bad[@]})); then
    echo "check-imports: $program needs DLLs that Windows does not have: ${bad[*]}" >&2
    failed=1
  fi
  newer=()
  while read -r function; do
    [ -n "$function" ] && [[ $newer_user32 == *" $function "* ]] && newer+=("$function")
  done < <(user32_functions <<<"$dump")
  if ((${#newer[@]})); then
    echo "check-imports: $program imports USER32 functions that older Windows lack (look them up at run time): ${newer[*]}" >&2
    failed=1
  fi
done
exit "$failed"
