#!/usr/bin/env bash
# Checks that compiled code computes with the x87 unit only in the functions
# allowed to: the colour models' extended-precision arithmetic (long double,
# which is x87 on both Windows targets) and the start-up code that sets the
# x87 precision. Everywhere else a double must be an SSE2 value, rounded to 53
# bits at every step, so that the 32-bit build computes what the 64-bit build
# and the native tests compute. Reads the disassembly of object files and
# static libraries (not linked programs, whose runtime libraries may use the
# x87 unit as they like).
#
# Usage: bash scripts/check-x87.sh [--objdump TOOL] --allow FILE OBJECT_OR_LIBRARY...
#   --objdump  the objdump that reads the objects (default:
#              i686-w64-mingw32-objdump, the shipped build's)
#   --allow    the allowed functions, one demangled symbol a line as
#              objdump -C prints it; a line that starts with "#" is a comment
# Prints each function that holds an x87 instruction; exits 1 naming every
# function that is not allowed, with its first x87 instructions, and every
# allowed function that holds none or is not found (the list stays exact),
# or 2 when an object cannot be read.
set -euo pipefail

objdump=i686-w64-mingw32-objdump
allow=
while [ $# -gt 0 ]; do
  case $1 in
    --objdump) objdump=$2; shift 2 ;;
    --allow) allow=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ -z "$allow" ] || [ $# -eq 0 ]; then
  echo "check-x87: usage: check-x87.sh [--objdump TOOL] --allow FILE OBJECT_OR_LIBRARY..." >&2
  exit 2
fi
if [ ! -f "$allow" ]; then
  echo "check-x87: $allow: no such allow-list" >&2
  exit 2
fi
if ! command -v "$objdump" >/dev/null; then
  echo "check-x87: $objdump is not on PATH (package binutils-mingw-w64)" >&2
  exit 2
fi
for object in "$@"; do
  if [ ! -f "$object" ]; then
    echo "check-x87: $object: no such file" >&2
    exit 2
  fi
done

# One line per function that holds x87 instructions: the function, a tab, and
# its first three x87 instructions. x87 mnemonics are the ones that begin with
# "f" (fld, fstp, fmul, fucomip, fnstcw, fldcw...), save fxsave and fxrstor,
# which store the whole unit's state and compute nothing. A prefix before the
# mnemonic (lock, rep, a segment) is passed over.
if ! dump=$("$objdump" -d -C --no-show-raw-insn "$@" 2>&1); then
  echo "check-x87: $objdump cannot read the objects: $dump" >&2
  exit 2
fi
found=$(awk -F'\t' '
  /^[0-9a-f]+ <.*>:$/ {
    function_name = $0
    sub(/^[0-9a-f]+ </, "", function_name)
    sub(/>:$/, "", function_name)
    # A clone the optimiser made (constant arguments, a split-off cold part)
    # is the function it was made from.
    gsub(/ \[clone [^]]*\]/, "", function_name)
    next
  }
  /^ *[0-9a-f]+:\t/ && NF >= 2 {
    n = split($2, words, " ")
    w = 1
    while (w < n && words[w] ~ /^(lock|rep|repz|repnz|repe|repne|data16|addr32|cs|ds|es|fs|gs|ss|notrack|bnd)$/)
      w++
    mnemonic = words[w]
    if (mnemonic ~ /^f/ && mnemonic !~ /^fxsave|^fxrstor/) {
      if (!(function_name in count)) order[++functions] = function_name
      if (++count[function_name] <= 3) shown[function_name] = shown[function_name] (count[function_name] > 1 ? "; " : "") $2
    }
  }
  END { for (i = 1; i <= functions; ++i) print order[i] "\t" shown[order[i]] }
' <<<"$dump")

# The allowed functions, comments and blank lines dropped.
allowed=$(sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e '/^#/d' "$allow" | grep -v '^$' || true)

failed=0
while IFS=$'\t' read -r function instructions; do
  [ -n "$function" ] || continue
  if grep -qxF -- "$function" <<<"$allowed"; then
    echo "allowed x87: $function"
  else
    echo "check-x87: x87 instructions in $function, which is not allowed to use them: $instructions" >&2
    failed=1
  fi
done <<<"$found"
while read -r function; do
  [ -n "$function" ] || continue
  if ! cut -f1 <<<"$found" | grep -qxF -- "$function"; then
    echo "check-x87: $function is allowed in $allow but holds no x87 instruction in these objects: remove it from the list" >&2
    failed=1
  fi
done <<<"$allowed"
exit "$failed"
