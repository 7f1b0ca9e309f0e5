#!/usr/bin/env bash
# QML's Text and Label render anything that looks like markup as rich text
# unless told otherwise, so a book name or manifest text from outside could
# show live links or fetch images. Every Text and Label in the views states
# its format; the few rich ones build their markup from escaped pieces.
# Usage: every_text_states_its_format.sh QML_DIR
set -euo pipefail
dir="${1:?usage: every_text_states_its_format.sh QML_DIR}"
status=0
while IFS= read -r -d '' file; do
  awk -v file="$file" '
    function report() { printf "%s:%d: %s without textFormat\n", file, start, kind; bad = 1 }
    {
      line = $0
      if (!open && match(line, /^[ \t]*(Text|Label)[ \t]*\{/)) {
        kind = line; sub(/^[ \t]*/, "", kind); sub(/[ \t]*\{.*/, "", kind)
        open = 1; depth = 0; start = NR; seen = 0
      }
      if (open) {
        if (line ~ /textFormat[ \t]*:/) seen = 1
        n = gsub(/\{/, "{", line); m = gsub(/\}/, "}", line)
        depth += n - m
        if (depth <= 0) { if (!seen) report(); open = 0 }
      }
    }
    END { exit bad }' "$file" || status=1
done < <(find "$dir" -name '*.qml' -print0)
exit "$status"
