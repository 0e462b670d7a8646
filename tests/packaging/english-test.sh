#!/usr/bin/env bash
# The English that users read, checked against the rules it is written by: the window's
# translations, both programs' --help, the manual pages, the English manual, README, docs and the
# desktop files. Each rule names a fault that has been met; a text may say anything else.
# Usage: english-test.sh SOURCE_DIR POMURON_CLI [POMURON]
set -uo pipefail
src=$1 cli=$2 window=${3:-}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

ts=$src/ui/translations/pomuron_en.ts
# The English of the window: every translation, one a line, entities as the window shows them.
translations=$(grep -oP '(?<=<translation>).*(?=</translation>)' "$ts" |
  sed -e 's/&amp;/\&/g' -e "s/&apos;/'/g" -e 's/&quot;/"/g' -e 's/&lt;/</g' -e 's/&gt;/>/g')
[ -n "$translations" ] || fail "no translations in $ts"

# Every help the tool and the window print.
helps=$("$cli" --help)
for command in $("$cli" --help | sed -n '/^Commands:/,/^$/p' | awk 'NF > 1 {print $1}'); do
  help=$("$cli" "$command" --help) || fail "pomuron-cli $command --help failed"
  helps+=$'\n'$help
  # An argument is not an option: TEXT has a section of its own.
  sed -n '/^Options/,/^$/p' <<<"$help" | grep -qE '^ +TEXT\b' &&
    fail "pomuron-cli $command --help lists TEXT under its options"
  if grep -qE '^ +--help\b' <<<"$help"; then
    grep -qE '^ +--help +show this help$' <<<"$help" || fail "pomuron-cli $command --help: --help is not \"show this help\""
  fi
done
grep -qE '^ +--help +show this help$' <<<"$("$cli" --help)" || fail "pomuron-cli --help: --help is not \"show this help\""
if [ -n "$window" ]; then
  windowHelp=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$window" --help) || fail "pomuron --help failed"
  grep -qE -- '--help +show this help$' <<<"$windowHelp" || fail "pomuron --help: --help is not \"show this help\""
  helps+=$'\n'$windowHelp
fi

# Wording and spelling, everywhere a user reads English.
documents=("$src"/README.md "$src"/docs/*.md "$src"/ui/manual/en/*.html "$src"/packaging/man/*.1
  "$src"/packaging/*.desktop "$src"/packaging/*.metainfo.xml.in "$src"/packaging/pomuron-mime.xml)
english() {  # the English of a document: man pages without their escapes, desktop files without [ja]
  case $1 in
    *.1) sed -e 's/\\-/-/g' -e 's/\\(aq/'"'"'/g' "$1" ;;
    *.desktop) grep -v '\[ja\]=' "$1" ;;
    *.xml | *.xml.in) grep -v 'xml:lang="ja"' "$1" ;;
    *) cat "$1" ;;
  esac
}
rules=(
  'E&xit|\bExit\b(?! codes| status|$)::the command that ends the program is Quit'
  '\bWave( |s\b|$)|(?<!RIFF/)WAVE (file|bytes|export)::the file format is WAV (RIFF/WAVE names the container)'
  '[0-9]KHz|[0-9] KHz::kilohertz is kHz'
  '\*\.\*::a filter for all files is * on this system'
  '\bone (word )?a line\b::one per line'
  '\b(normalis|recognis|initialis|organis|summaris|customis|optimis|synthesis)(e|ed|es|ing|ation)s?\b::US spelling (-ize)'
  '\b(colour|neighbour|behaviour|favour|centre|grey|analyse|licence)s?\b::US spelling'
  '\b(usage|version|why) and ends\b::a program exits'
  'show this text::the help option is "show this help"'
  'cannot become kana::"cannot be converted to kana"'
  '\bpomu (files?|Document)|pomu ファイル::the document type is "Pomuron document"'
  '\) \(::two parentheses in a row'
  'words that sound\b|and that sounds\b::a word makes a sound'
)
check() {  # name, text
  local rule pattern why hits
  for rule in "${rules[@]}"; do
    pattern=${rule%%::*} why=${rule#*::}
    hits=$(grep -nP -- "$pattern" <<<"$2")
    [ -z "$hits" ] || fail "$1: $why:"$'\n'"$hits"
  done
}
check "pomuron_en.ts" "$translations"
check "--help" "$helps"
for document in "${documents[@]}"; do
  check "${document#"$src"/}" "$(english "$document")"
done

# Mnemonics: a translation keeps the mnemonic its Japanese has, and has exactly one.
while IFS=$'\t' read -r source translation; do
  marks=$(sed 's/&&//g' <<<"$translation" | tr -cd '&' | wc -c)
  [ "$marks" -eq 1 ] || fail "pomuron_en.ts: \"$translation\" (for \"$source\") needs one mnemonic, has $marks"
done < <(perl -0ne 'while (/<source>([^<]*\(&amp;.\)[^<]*)<\/source>\s*(?:<comment>[^<]*<\/comment>\s*)?<translation>([^<]*)<\/translation>/g) {
    my ($s, $t) = ($1, $2); s/&amp;/&/g for $s, $t; print "$s\t$t\n" }' "$ts")

# The example that promises the same bytes again repeats the seed of the one before it.
grep -A6 'same sound again, byte for byte' "$src/packaging/man/pomuron-cli.1" | grep -q -- '\\-\\-seed' &&
  ! grep -B6 'same sound again, byte for byte' "$src/packaging/man/pomuron-cli.1" | grep -q -- '\\-\\-seed' &&
  fail "pomuron-cli(1): the \"same sound again\" example has a seed that the first example lacks"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "the English follows its rules"
