#!/usr/bin/env bash
# What scripts/install-deps installs with the programs is there to be used: a font that draws
# kana (without one every label and the text box show boxes) and Qt's Japanese translation of its
# own dialogs.
set -euo pipefail
fonts=$(fc-list :lang=ja family)
[ -n "$fonts" ] || { echo "FAIL: no font for Japanese is installed" >&2; exit 1; }
translations=$(qtpaths6 --query QT_INSTALL_TRANSLATIONS)
[ -f "$translations/qtbase_ja.qm" ] || { echo "FAIL: $translations/qtbase_ja.qm is missing" >&2; exit 1; }
echo "ok: ${fonts%%$'\n'*}"
