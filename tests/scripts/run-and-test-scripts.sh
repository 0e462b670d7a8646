#!/usr/bin/env bash
# ./run and ./test as a newcomer uses them, on a copy of the two scripts whose heavy parts
# (installing, cmake, ctest, the program) are replaced by recorders: ./run starts the program from
# the caller's folder with the caller's arguments, builds only the programs (no tests) in a folder
# of its own, and ./test builds into another one.
#   run-and-test-scripts.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

project=$work/project
mkdir -p "$project/scripts" "$work/bin" "$work/caller"
cp "$source_dir/run" "$source_dir/test" "$project/"
for s in install-deps check-format tidy sanitize-tests tsan-tests; do
  printf '#!/bin/sh\necho "%s $*" >> "%s"\n' "$s" "$work/log" > "$project/scripts/$s"
done
# cmake records its arguments; building a folder leaves a program there that says where it
# runs and with what.
cat > "$work/bin/cmake" <<STUB
#!/usr/bin/env bash
echo "cmake \$*" >> "$work/log"
if [ "\$1" = --build ]; then
  mkdir -p "\$2/ui" "\$2/cli"
  printf '#!/bin/sh\necho "cwd=\$(pwd)"\nfor a in "\$@"; do echo "arg=\$a"; done\n' > "\$2/ui/pomuron"
  chmod +x "\$2/ui/pomuron"
fi
STUB
printf '#!/bin/sh\necho "ctest $*" >> "%s"\n' "$work/log" > "$work/bin/ctest"
chmod +x "$project/scripts/"* "$work/bin/"*
export PATH="$work/bin:$PATH" QT_QPA_PLATFORM=offscreen

# From another folder, with a relative document name and an argument with a space.
touch "$work/caller/voice.pmr"
output=$(cd "$work/caller" && ../project/run voice.pmr "two words")
expected=$(printf 'cwd=%s\narg=voice.pmr\narg=two words' "$work/caller")
[ "$output" = "$expected" ] || fail "./run started the program as
$output
instead of
$expected"
grep -q "^cmake -S $project -B $project/build-run .*-DBUILD_TESTING=OFF" "$work/log" ||
  fail "./run does not configure build-run without the tests: $(cat "$work/log")"
grep -q "^cmake --build $project/build-run" "$work/log" || fail "./run does not build build-run"

: > "$work/log"
(cd "$work/caller" && ../project/test >/dev/null)
grep -q "^cmake -S \. -B build-test " "$work/log" || fail "./test does not configure build-test: $(cat "$work/log")"
grep -q "^ctest --test-dir build-test " "$work/log" || fail "./test does not test build-test"
! grep -q "build-run\|BUILD_TESTING=OFF" "$work/log" || fail "./test shares ./run's build: $(cat "$work/log")"
echo "ok"
