#!/usr/bin/env bash
# End to end through a real PulseAudio server on a null sink: pomuron-cli play must deliver the
# rendered sound's samples unchanged. Usage: pulse-play-test.sh POMURON-CLI FIND-SAMPLES
# HOME and XDG_RUNTIME_DIR come from the test's environment; the server lives in folders of its own
# below them and is stopped by its pid however the test ends.
set -euo pipefail
cli=$1
find_samples=$2
if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null || ! command -v pactl >/dev/null; then
  echo "pulseaudio and pulseaudio-utils are not installed (scripts/install-deps test installs them)"
  exit 77
fi

T=$(mktemp -d "${TMPDIR:-/tmp}/pomuron-pulse-XXXXXX")
export HOME="$HOME/run.$$" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR/run.$$"
mkdir -p "$HOME"
mkdir -p -m700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER
server_pid=""
parec_pid=""
cleanup() {
  if [ -n "$parec_pid" ]; then kill "$parec_pid" 2>/dev/null || true; fi
  if [ -z "$server_pid" ] && [ -f "$XDG_RUNTIME_DIR/pulse/pid" ]; then server_pid=$(cat "$XDG_RUNTIME_DIR/pulse/pid"); fi
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$server_pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$T" "$HOME" "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT

# The sink's format equals the sound's, so what reaches it is bit-exact.
pulseaudio -n --daemonize=yes --exit-idle-time=-1 --disallow-exit --use-pid-file=yes \
  --log-target="file:$T/pa.log" -L module-native-protocol-unix -L module-always-sink \
  -L "module-null-sink sink_name=cap format=s16le rate=22050 channels=1"
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
server_pid=$(cat "$XDG_RUNTIME_DIR/pulse/pid")
pactl info >/dev/null

options=(かきくけこ --rate 22050 --bits 16 --seed 9)
"$cli" render "${options[@]}" -o "$T/reference.wav"

# One capture of one play. A busy machine can make the server drop samples on its own (an
# underrun, not our fault), so a mismatch is tried again; wrong samples fail every attempt.
attempt() {
  parec -d cap.monitor --format=s16le --rate=22050 --channels=1 --raw --latency-msec=10 >"$T/cap.raw" &
  parec_pid=$!
  sleep 0.3
  # (In a LeakSanitizer build, libpulse's own leftovers are not counted.)
  LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan-libpulse.supp" \
    PULSE_SINK=cap SDL_AUDIODRIVER=pulseaudio "$cli" play "${options[@]}"
  sleep 0.3
  kill "$parec_pid"
  wait "$parec_pid" 2>/dev/null || true
  parec_pid=""
  # The first samples after an idle server may be missing; everything after them must be there.
  "$find_samples" "$T/cap.raw" "$T/reference.wav" 2000
}

for try in 1 2 3; do
  if attempt; then exit 0; fi
  echo "attempt $try: the captured sound did not match"
done
exit 1
