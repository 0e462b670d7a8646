#!/bin/sh
# The window's trace lines, with the real program: written to a file, and to a standard output
# that JOURNAL_STREAM names another stream of; none when JOURNAL_STREAM names its very standard
# output, as systemd does for the journal; there too with --trace.
# Usage: trace-destination.sh POMURON DOCUMENT.pmr WORK-FOLDER
set -u
program=$1
document=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
failed=0

# run NAME EXPECTATION JOURNAL [OPTION...]: the window opens the document with standard output in
# NAME.out. JOURNAL is "own" (JOURNAL_STREAM names that file), "other" (another file) or "none".
# EXPECTATION is "lines" or "silent".
run() {
    name=$1 expect=$2 journal=$3
    shift 3
    dir=$work/$name
    mkdir -p "$dir/home" "$dir/config" "$dir/runtime"
    chmod 700 "$dir/runtime"
    out=$dir/trace.out
    : >"$out"
    : >"$dir/other"
    case $journal in
        own) stream=$(stat -c '%d:%i' "$out") ;;
        other) stream=$(stat -c '%d:%i' "$dir/other") ;;
        *) stream= ;;
    esac
    (
        [ -n "$stream" ] && export JOURNAL_STREAM="$stream" || unset JOURNAL_STREAM
        exec env HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/runtime" \
            SDL_AUDIODRIVER=dummy "$program" -platform offscreen "$@" "$document" >"$out" 2>"$dir/err"
    ) &
    pid=$!
    # Opening the document decodes its text (the trace lines are written as the decode ends), then
    # puts it on the recent-file list: once the list names it, every line of the opening is out.
    conf=$dir/config/Yoruzen/Pomuron.conf
    tries=0
    until grep -q '^File1=' "$conf" 2>/dev/null; do
        if ! kill -0 "$pid" 2>/dev/null || [ $tries -ge 600 ]; then
            echo "FAIL $name: the window did not open the document"
            cat "$dir/err"
            failed=1
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            return
        fi
        tries=$((tries + 1))
        sleep 0.05
    done
    kill "$pid"
    wait "$pid" 2>/dev/null
    if [ "$expect" = lines ] && ! grep -q ' : [0-9a-f]*$' "$out"; then
        echo "FAIL $name: no trace lines in its standard output"
        failed=1
    elif [ "$expect" = silent ] && [ -s "$out" ]; then
        echo "FAIL $name: trace lines went to the journal:"
        head -3 "$out"
        failed=1
    else
        echo "ok   $name"
    fi
}

run file lines none
run "journal named for another stream" lines other
run journal silent own
run "journal with --trace" lines own --trace
exit $failed
