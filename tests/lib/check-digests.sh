#!/bin/sh
# Renders the examples through RENDER_TABLE at seed 1 and checks their SHA-256 against GOLDEN:
# the bytes the library promises across releases.
# Usage: check-digests.sh RENDER_TABLE EXAMPLES_LIST GOLDEN
set -eu
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$1" "$2" 1 "$out"
cd "$out"
sha256sum --quiet --strict -c "$3"
[ "$(ls | wc -l)" -eq "$(grep -c . "$3")" ] || { echo "the list and the examples differ in number"; exit 1; }
