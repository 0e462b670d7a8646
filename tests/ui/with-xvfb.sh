#!/bin/sh
# Runs a command on a virtual X display of its own. Xvfb picks a free display number and writes
# it (-displayfd), so that tests running side by side never share a display or race for one.
# Exits 77 (skipped) only when Xvfb cannot start; otherwise with the command's status.
# Usage: with-xvfb.sh COMMAND [ARGS...]
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "with-xvfb: Xvfb is not installed (scripts/install-deps test)" >&2
    exit 77
fi
dir=$(mktemp -d) || exit 1
mkfifo "$dir/display" || exit 1
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x800x24 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$dir"' EXIT
# The number arrives once the server accepts clients; an end of file means it has given up.
read -r number <"$dir/display"
if [ -z "$number" ]; then
    echo "with-xvfb: Xvfb could not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 77
fi
DISPLAY=:$number QT_QPA_PLATFORM=xcb "$@"
