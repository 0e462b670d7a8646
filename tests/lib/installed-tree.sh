#!/bin/bash
# The library as installed, not as built: `cmake --install` of its parts into a temporary prefix,
# then examples/c/render.c built against it through pkg-config (shared and static) and through
# find_package(Pomuron), each run and compared byte for byte with pomuron-cli render.
# Usage: installed-tree.sh BUILD_DIR SOURCE_DIR LIBDIR POMURON_CLI
set -euo pipefail
build=$1 source=$2 libdir=$3 cli=$4
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
prefix=$t/prefix
fail() { echo "installed-tree: $*" >&2; exit 1; }

for component in libpomuron0 libpomuron-dev; do
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done
for f in include/pomuron/pomuron.h "$libdir"/libpomuron.so.0 "$libdir"/libpomuron.so "$libdir"/libpomuron.a \
  "$libdir"/pkgconfig/pomuron.pc "$libdir"/cmake/Pomuron/PomuronConfig.cmake; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done

export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
[ "$(pkg-config --modversion pomuron)" = "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt").0" ] ||
  fail "pomuron.pc gives version $(pkg-config --modversion pomuron)"
# A user's strict warnings, as errors: the installed header gives none.
warnings=(-Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wpedantic -Werror)
# shellcheck disable=SC2046
cc -std=c99 "${warnings[@]}" "$source/examples/c/render.c" $(pkg-config --cflags --libs pomuron) -o "$t/render"
# shellcheck disable=SC2046
cc -std=c99 "${warnings[@]}" "$source/examples/c/render.c" $(pkg-config --cflags pomuron) "$prefix/$libdir/libpomuron.a" \
  $(pkg-config --static --libs-only-other --libs-only-l pomuron | sed 's/-lpomuron//') -o "$t/render-static"
if readelf -d "$t/render-static" | grep -q libpomuron; then fail "the static build needs libpomuron.so"; fi

cat >"$t/consumer.cmake" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(consumer C)
find_package(Pomuron 0.1 REQUIRED)
add_executable(render-cmake ${EXAMPLE})
target_link_libraries(render-cmake PRIVATE Pomuron::pomuron)
target_compile_options(render-cmake PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wpedantic -Werror)
CMAKE
mkdir "$t/consumer"
cp "$t/consumer.cmake" "$t/consumer/CMakeLists.txt"
cmake -S "$t/consumer" -B "$t/consumer/build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DEXAMPLE="$source/examples/c/render.c" >/dev/null
cmake --build "$t/consumer/build" >/dev/null

export LD_LIBRARY_PATH=$prefix/$libdir
for program in "$t/render" "$t/render-static" "$t/consumer/build/render-cmake"; do
  for case in "ぴゅーん 7" "ドカッ 4000000000" "ガタンゴトン"; do
    read -r word seed <<<"$case"
    "$program" "$word" "$t/library.wav" ${seed:+"$seed"}
    "$cli" render "$word" --seed "${seed:-0}" -o "$t/tool.wav"
    cmp "$t/library.wav" "$t/tool.wav" || fail "$(basename "$program") $word ${seed:-}: not the tool's bytes"
  done
done
if "$t/render" 漢 "$t/x.wav" 2>"$t/err"; then fail "render 漢 succeeded"; fi
[ "$(cat "$t/err")" = "render: the text holds a character that is not a kana of a sound word" ] ||
  fail "render 漢 said: $(cat "$t/err")"
if "$t/render" ぽん "$t/x.wav" 1x 2>"$t/err"; then fail "render with the seed 1x succeeded"; fi
[ "$(wc -l <"$t/err")" -eq 1 ] || fail "more than one line for a bad seed"
[ "$(ldd "$t/render" | grep -c "$prefix")" -eq 1 ] || fail "render does not load the installed libpomuron.so.0"
echo "installed-tree: the installed library renders the tool's bytes"
