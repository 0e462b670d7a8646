#!/usr/bin/env bash
# Sources the bash completion of pomuron-cli and checks what it offers, in a folder with a
# document, a WAVE file and a subfolder.
# Usage: completion-test.sh COMPLETION_FILE
set -uo pipefail
source "$1"
cd "$(mktemp -d)"
trap 'rm -rf "$PWD"' EXIT
touch voice.pmr other.pmr sound.wav game.pmrset
mkdir sounds
failures=0

# expect "WORDS..." "EXPECTED" : completes the last word of WORDS (split on blanks, an empty
# last word written as '') and compares the sorted answers.
expect() {
  local line=$1 want=$2
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *"''" ]] && COMP_WORDS[${#COMP_WORDS[@]}-1]=""
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line COMP_POINT=${#line}
  COMPREPLY=()
  _pomuron_cli pomuron-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' ')
  if [ "$got" != "$want" ]; then
    echo "FAIL: '$line' gave '$got', expected '$want'"
    failures=$((failures + 1))
  fi
}

expect "pomuron-cli ''" "--help --version curves decode doc info link play plot random render vary"
expect "pomuron-cli re" "render"
expect "pomuron-cli --v" "--version"
expect "pomuron-cli render ぽん --r" "--rate --romaji"
expect "pomuron-cli render ぽん --rate ''" "11025 22050 44100"
expect "pomuron-cli render ぽん --rate 2" "22050"
expect "pomuron-cli play ぽん --bits ''" "16 8"
expect "pomuron-cli doc ぽん --bits = ''" "16 8"
expect "pomuron-cli render --rate=4" "44100"
expect "pomuron-cli render --doc ''" "other.pmr sounds voice.pmr"
expect "pomuron-cli render --doc v" "voice.pmr"
expect "pomuron-cli render ぽん -o ''" "game.pmrset other.pmr sound.wav sounds voice.pmr"
expect "pomuron-cli render --set ''" "game.pmrset sounds"
expect "pomuron-cli vary ぽん --c" "--count"
expect "pomuron-cli render --set game.pmrset --format ''" "flac ogg wav"
expect "pomuron-cli render ぽん --out-dir ''" "sounds"
expect "pomuron-cli info ''" "other.pmr sounds voice.pmr"
expect "pomuron-cli render ぽん --pitch ''" ""
expect "pomuron-cli render ぽん --o" "--out-dir"
expect "pomuron-cli doc ぽん --t" ""
expect "pomuron-cli render ぽん --t" "--trace"
expect "pomuron-cli decode --" "--help --json --romaji"
expect "pomuron-cli link ぽん --s" "--seed"

# '=' kept inside the word: the answers carry the option.
COMP_WORDBREAKS=${COMP_WORDBREAKS//=/}
expect "pomuron-cli render --bits=1" "--bits=16"

# The options each command's --help names are the ones offered.
if [ -n "${2:-}" ]; then
  for command in decode curves render doc info play plot random link vary; do
    want=$("$2" "$command" --help | grep -oE '(^|[ ,])(--[a-z-]+|-o)\b' | tr -d ' ,' | sort -u | paste -sd' ')
    expect "pomuron-cli $command --" "$(printf '%s\n' $want --help | grep -- '^--' | sort -u | paste -sd' ')"
  done
fi

[ $failures -eq 0 ] && echo "completion: all cases pass"
exit $((failures > 0))
