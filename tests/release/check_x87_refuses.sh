#!/usr/bin/env bash
# Usage: check_x87_refuses.sh CHECKER OBJDUMP OBJECT
# Passes when the x87 check fails on OBJECT with an empty allow-list, naming
# HalfExtended and not HalfDouble; passes it once HalfExtended is allowed; and
# fails it again when the list also names a function that holds no x87
# instruction, so that the list cannot outgrow the code.
set -uo pipefail
checker=$1 objdump=$2 object=$3
list=$(mktemp)
trap 'rm -f "$list"' EXIT

echo "# nothing allowed" >"$list"
output=$(bash "$checker" --objdump "$objdump" --allow "$list" "$object" 2>&1)
status=$?
echo "$output"
if [ "$status" -ne 1 ]; then
  echo "FAILED: the x87 check ended with $status on a long double function that is not allowed, expected 1" >&2
  exit 1
fi
if ! grep 'not allowed to use them' <<<"$output" | grep -q 'HalfExtended(long double)'; then
  echo "FAILED: the x87 check did not name HalfExtended(long double)" >&2
  exit 1
fi
if grep -q 'HalfDouble' <<<"$output"; then
  echo "FAILED: the x87 check named HalfDouble, which computes in SSE2 registers" >&2
  exit 1
fi

echo "HalfExtended(long double)" >>"$list"
if ! output=$(bash "$checker" --objdump "$objdump" --allow "$list" "$object" 2>&1); then
  echo "$output"
  echo "FAILED: the x87 check refused the object although the list allows HalfExtended" >&2
  exit 1
fi

echo "HalfDouble(double&)" >>"$list"
output=$(bash "$checker" --objdump "$objdump" --allow "$list" "$object" 2>&1)
status=$?
echo "$output"
if [ "$status" -ne 1 ] || ! grep -q 'HalfDouble(double&) is allowed .* but holds no x87 instruction' <<<"$output"; then
  echo "FAILED: the x87 check accepted a list naming HalfDouble, which holds no x87 instruction" >&2
  exit 1
fi
echo "ok: the x87 check refuses x87 code in a function it does not allow, and a list entry with none"
