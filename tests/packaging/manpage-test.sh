#!/usr/bin/env bash
# The manual pages as built: groff finds nothing to warn about, and pomuron-cli(1) names every
# command, every option each command's --help lists, and every exit code.
# Usage: manpage-test.sh POMURON_CLI BUILT_MAN_FOLDER [POMURON]
set -uo pipefail
cli=$1 man=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for page in "$man"/pomuron.1 "$man"/pomuron-cli.1; do
  warnings=$(groff -ww -z -man -Tutf8 "$page" 2>&1)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man -l $(basename "$page"): $warnings"
  fi
done

page=$(sed 's/\\-/-/g' "$man/pomuron-cli.1")
commands=$("$cli" --help | sed -n '/^Commands:/,/^$/p' | awk 'NF > 1 {print $1}')
[ -n "$commands" ] || fail "no commands in pomuron-cli --help"
for command in $commands; do
  grep -qE "^\.BI? \"?$command\b" <<<"$page" || fail "pomuron-cli(1) has no entry for the command $command"
  for option in $("$cli" "$command" --help | grep -oE '(^|[ ,])(--[a-z-]+|-o)\b' | tr -d ' ,' | sort -u); do
    grep -qE -- "^\.(B|BI|BR) (.* )?\"?$option\b" <<<"$page" || fail "pomuron-cli(1) has no entry for $command $option"
  done
done
for option in --help --version; do
  grep -q -- "$option" <<<"$page" || fail "pomuron-cli(1) does not name $option"
done
# The window's options, as its --help lists them.
if [ -n "${3:-}" ]; then
  window=$(sed 's/\\-/-/g' "$man/pomuron.1")
  for option in $("$3" --help | grep -oE '(^|[ ,])--?[a-z-]+\b' | tr -d ' ,' | sort -u); do
    grep -qE -- "^\.(B|BI|BR) (.* )?\"?$option\b" <<<"$window" || fail "pomuron(1) has no entry for $option"
  done
fi
for code in 0 1 2; do
  sed -n '/^\.SH EXIT STATUS/,/^\.SH/p' <<<"$page" | grep -qx "\.B $code" || fail "pomuron-cli(1) lacks exit status $code"
done

[ $failures -eq 0 ] && echo "manual pages: all checks pass"
exit $((failures > 0))
