#!/usr/bin/env bash
# Fails when a source folder includes a header of a folder it may not call: every include names
# its folder, so the include lines show the layers. The table is the design's, written out here.
set -euo pipefail
cd "$1"
declare -A allowed=(
  [base]=""
  [kana]="base"
  [engine]="base kana"
  [platform]="base kana"
  [document]="base kana engine platform"
  [plot]="base kana engine platform"
  [lib]="base kana engine document pomuron"
  [ui]="base kana engine platform document plot"
  [cli]="base kana engine platform document plot"
)
status=0
for folder in "${!allowed[@]}"; do
  while IFS= read -r line; do
    file=${line%%:*}
    target=${line#*#include \"}
    target=${target%%/*}
    [ "$target" = "$folder" ] && continue
    case " ${allowed[$folder]} " in
      *" $target "*) ;;
      *) echo "$file: $folder/ may not include $target/: ${line#*:}"; status=1 ;;
    esac
  done < <(git ls-files -co --exclude-standard -- "$folder/*.cpp" "$folder/*.h" |
    xargs -r grep -H '^#include "[A-Za-z]*/' || true)
  # A bare name would hide its layer.
  if bare=$(git ls-files -co --exclude-standard -- "$folder/*.cpp" "$folder/*.h" |
      xargs -r grep -Hn '^#include "[^/"]*\.h"' | grep -v '\.moc"\|PomuronVersion.h'); then
    echo "$bare" | sed 's/$/: name the folder/'
    status=1
  fi
done
exit $status
