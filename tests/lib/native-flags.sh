#!/bin/bash
# The digests survive a packager's flags: the library built again with CXXFLAGS='-O3 -march=native'
# (which would fuse multiply-adds) renders the examples to the golden digests, also with glibc's
# FMA variants of its maths turned off. And a fast-math build is refused at configure time.
# Usage: native-flags.sh SOURCE_DIR WORK_DIR GOLDEN
set -euo pipefail
source=$1 work=$2 golden=$3
build=$work/native
mkdir -p "$work"
# Only the library: no window, no tests, so that the second build stays small (and is kept, so
# that a rerun builds only what changed). Warnings are errors, but for GCC 12's -Wrestrict, which
# at -O3 takes "'" + std::string for overlapping copies (GCC bugs 105329, 105651).
cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS='-O3 -march=native -Wno-error=restrict' \
  -DCMAKE_C_FLAGS='-O3 -march=native' -DPOMURON_BUILD_UI=OFF -DBUILD_TESTING=OFF -DPOMURON_WERROR=ON \
  >"$work/native-configure.log"
cmake --build "$build" --target pomuron_shared >"$work/native-build.log"
grep -q -- '-march=native' "$build/compile_commands.json" || { echo "the flags did not reach the build"; exit 1; }
cc -std=c99 -O3 -march=native -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wpedantic -Werror \
  "$source/tests/lib/RenderTable.c" -I"$source/lib/include" -L"$build/lib" -lpomuron \
  -Wl,-rpath,"$build/lib" -o "$work/render-table-native"
"$source/tests/lib/check-digests.sh" "$work/render-table-native" "$source/examples/examples.txt" "$golden"
GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2_Usable,-FMA_Usable,-FMA4_Usable,-AVX2,-FMA \
  "$source/tests/lib/check-digests.sh" "$work/render-table-native" "$source/examples/examples.txt" "$golden"

rm -rf "$work/fast-math"
if cmake -S "$source" -B "$work/fast-math" -G Ninja -DCMAKE_CXX_FLAGS='-O2 -ffast-math' -DPOMURON_BUILD_UI=OFF \
  -DBUILD_TESTING=OFF >"$work/fast-math.log" 2>&1; then
  echo "a build with -ffast-math was configured"
  exit 1
fi
grep -q 'holds -ffast-math' "$work/fast-math.log" || { cat "$work/fast-math.log"; exit 1; }
rm -rf "$work/fast-math"
echo "native-flags: the digests hold with -O3 -march=native; -ffast-math is refused"
