#!/usr/bin/env bash
# Builds the release: the 32-bit Windows programs kromix.exe and install.exe
# (release build in build/win32), checks that they import only DLLs every
# Windows has and that their own code computes doubles in SSE2 registers (the
# x87 check), and puts them with the help folder and a short readme into
# build/release/kromix-<version>/ and a zip of that folder beside it.
#
# Usage: bash scripts/release.sh
# Fails, naming the cause, when a program is not built (install.exe comes with
# the installer's target), when a program needs a DLL Windows lacks, when the
# x87 check fails, or when the help folder holds a sub-folder (setup copies
# files only).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build/win32

echo "== 32-bit Windows release build"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=$(sed -n 's/^set(KROMIX_RELEASE_NAME "\(.*\)")$/\1/p' CMakeLists.txt)
[ -n "$version" ] && [ -n "$name" ] || { echo "release: no project version found in $build/CMakeCache.txt or CMakeLists.txt" >&2; exit 1; }

programs=()
for exe in kromix.exe install.exe; do
  path=$(find "$build" -name "$exe" -type f -not -path '*/CMakeFiles/*' | head -n 1)
  if [ -z "$path" ]; then
    echo "release: FAILED: $exe is not built in $build (is its CMake target part of this tree yet?)" >&2
    exit 1
  fi
  programs+=("$path")
done

echo "== imports"
if ! bash scripts/check-imports.sh "${programs[@]}"; then
  echo "release: FAILED: a program needs DLLs that are not part of Windows (see above)" >&2
  exit 1
fi

echo "== x87"
if ! (cd "$build" && ctest -R '^x87_shipped_code$' --output-on-failure --no-tests=error); then
  echo "release: FAILED: x87 instructions outside the functions src/x87-functions.txt allows (see above)" >&2
  exit 1
fi

help=$build/bin/help
if [ ! -f "$help/help.html" ]; then
  echo "release: FAILED: $help/help.html is missing" >&2
  exit 1
fi
if [ -n "$(find "$help" -mindepth 1 -type d)" ]; then
  echo "release: FAILED: $help holds folders; setup copies only the files of the help folder" >&2
  exit 1
fi

out=build/release/kromix-$version
rm -rf "$out" "$out.zip"
mkdir -p "$out/help"
cp "${programs[@]}" "$out/"
i686-w64-mingw32-strip "$out"/*.exe  # symbols are of no use to a user
cp "$help"/* "$out/help/"
sed -e "s/@VERSION@/$version/g" -e "s/@VERSION_NAME@/$name/g" resources/release-readme.txt \
  | sed 's/$/\r/' >"$out/readme.txt"
(cd build/release && python3 -m zipfile -c "kromix-$version.zip" "kromix-$version")

echo "== release"
ls -l "$out" "$out/help"
ls -l "$out.zip"
