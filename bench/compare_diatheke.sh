#!/usr/bin/env bash
# Times the command-line reader against Debian's diatheke, as whole processes,
# on the same two tasks: a word search and a long chapter.
# Usage: bench/compare_diatheke.sh [build dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
cli="$build/bin/tessarine-cli"
command -v hyperfine >/dev/null || { echo "hyperfine is missing: run scripts/setup" >&2; exit 1; }
command -v diatheke >/dev/null || { echo "diatheke is missing: run scripts/setup" >&2; exit 1; }

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export TESSARINE_DATA_DIR="$data"
# First use creates the database and the search index; time steady state.
"$cli" search love >/dev/null

echo "search hits: tessarine $("$cli" search love | head -n 1)"
echo "search hits: diatheke  $(diatheke -b engKJV2006eb -s phrase -k love | grep -o "[0-9]* matches total")"

hyperfine --warmup 3 --runs 20 --export-markdown "$data/search.md" \
  -n "tessarine-cli search love" "$cli search love" \
  -n "diatheke phrase search love" "diatheke -b engKJV2006eb -s phrase -k love"
hyperfine --warmup 3 --runs 20 --export-markdown "$data/read.md" \
  -n "tessarine-cli read Psalms 119" "$cli read Psalms 119" \
  -n "diatheke Psalms 119" "diatheke -b engKJV2006eb -k Psalms 119"
cat "$data/search.md" "$data/read.md"
