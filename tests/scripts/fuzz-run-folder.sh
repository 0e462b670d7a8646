#!/usr/bin/env bash
# scripts/fuzz-run keeps what a fuzz target finds out of the source tree: on a copy of the script,
# with a stand-in target that fails as libFuzzer does on a crash (it writes the input to
# <artifact prefix>crash-<hash>, by default in its working folder, and exits 1), the input ends
# up in the build directory's fuzz-work folder and the run fails saying where.
#   fuzz-run-folder.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

project=$work/project
mkdir -p "$project/scripts" "$project/fuzz/corpus/decoder" "$project/build/fuzz"
cp "$source_dir/scripts/fuzz-run" "$project/scripts/"
cat > "$project/build/fuzz/fuzz_decoder" <<'STUB'
#!/usr/bin/env bash
prefix=./
for a in "$@"; do case "$a" in -artifact_prefix=*) prefix=${a#-artifact_prefix=} ;; esac; done
echo "==1==ERROR: AddressSanitizer: heap-buffer-overflow"
echo "artifact_prefix='$prefix'; Test unit written to ${prefix}crash-da39a3ee"
echo boom > "${prefix}crash-da39a3ee"
exit 1
STUB
chmod +x "$project/build/fuzz/fuzz_decoder"

if (cd "$project" && scripts/fuzz-run build 10 decoder) > "$work/out.txt" 2>&1; then
  fail "the failing target's run succeeded"
fi
found=$(cd "$project" && find . -name 'crash-*' | sort)
[ "$found" = "./build/fuzz-work/decoder/crash-da39a3ee" ] || fail "the crash input is at '$found'"
grep -q "fuzz-work/decoder" "$work/out.txt" || fail "the run does not say where the input is: $(cat "$work/out.txt")"
echo ok
