#!/usr/bin/env bash
# Usage: check_imports_refuses_user32.sh CHECKER PROGRAM.exe
# Passes when the import check fails on PROGRAM, which imports GetDpiForWindow
# from USER32 by name, and names that function.
set -uo pipefail
output=$(bash "$1" "$2" 2>&1)
status=$?
echo "$output"
if [ "$status" -ne 1 ]; then
  echo "FAILED: the import check ended with $status on a program that imports GetDpiForWindow, expected 1" >&2
  exit 1
fi
if ! grep 'USER32 functions that older Windows lack' <<<"$output" | grep -qw GetDpiForWindow; then
  echo "FAILED: the import check did not name GetDpiForWindow among the refused USER32 functions" >&2
  exit 1
fi
if grep -q 'needs DLLs that Windows does not have' <<<"$output"; then
  echo "FAILED: the statically linked program was refused for its DLLs; the test proves nothing" >&2
  exit 1
fi
echo "ok: the import check refuses a direct import of a newer USER32 function"
