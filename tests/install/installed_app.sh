#!/usr/bin/env bash
# Installs the build into a fresh prefix, as a package would, and uses the
# installed programs with nothing but that prefix: the command-line reader
# reads and searches, the application shows its first chapter, the launcher
# entry and the metainfo validate, and no installed file names the build or
# source tree. Usage: installed_app.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "${1:?usage: installed_app.sh BUILD_DIR SOURCE_DIR}" && pwd)"
source="$(cd "${2:?usage: installed_app.sh BUILD_DIR SOURCE_DIR}" && pwd)"
work="$(mktemp -d)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
# The installed programs must find everything from the prefix alone.
unset TESSARINE_ASSETS_DIR
export TESSARINE_SITE_URL=http://127.0.0.1:9 QT_QPA_PLATFORM=offscreen

# No installed file may point back into the trees it was built from.
for tree in "$build" "$source"; do
  if hits="$(grep -rl -- "$tree" "$prefix")"; then
    fail "installed files name $tree: $hits"
  fi
done

# --version and --help answer without touching a data folder.
export TESSARINE_DATA_DIR="$work/untouched"
for program in tessarine tessarine-cli; do
  "$prefix/bin/$program" --version | grep -q "^[Tt]essarine.* [0-9]\+\.[0-9]\+\.[0-9]\+$" ||
    fail "$program --version"
  "$prefix/bin/$program" --help | grep -q "usage: $program" || fail "$program --help"
done
[ ! -e "$TESSARINE_DATA_DIR" ] || fail "--version or --help made a data folder"

export TESSARINE_DATA_DIR="$work/data"
"$prefix/bin/tessarine-cli" read Genesis 1 >"$work/read.txt" || fail "tessarine-cli read"
grep -q "^1 In the beginning God created the heaven and the earth\.$" "$work/read.txt" ||
  fail "Genesis 1 from the installed reader: $(head -3 "$work/read.txt")"
"$prefix/bin/tessarine-cli" search love >"$work/search.txt" || fail "tessarine-cli search"
grep -q '^[0-9]\+ results found for "love"$' "$work/search.txt" ||
  fail "search from the installed reader: $(head -1 "$work/search.txt")"

# The application, past its first-run steps, shows the first chapter; the
# measuring hook says when it does.
export TESSARINE_DATA_DIR="$work/app"
mkdir -p "$TESSARINE_DATA_DIR"
echo '{"has_seen_bible_tutorial": true}' >"$TESSARINE_DATA_DIR/default.json"
echo '{"has_seen_onboarding": true, "setup_completed": true}' >"$TESSARINE_DATA_DIR/onboarding_status.json"
TESSARINE_MEASURE=1 "$prefix/bin/tessarine" >"$work/app.txt" 2>&1 &
pid=$!
for _ in $(seq 900); do
  grep -q "first chapter on screen" "$work/app.txt" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -q "first chapter on screen" "$work/app.txt" || fail "the installed application showed no chapter: $(cat "$work/app.txt")"

# The launcher entry and the metainfo, where the validators are installed.
app_id=app.tessarine.Tessarine
[ -f "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
[ -f "$prefix/share/icons/hicolor/256x256/apps/$app_id.png" ] || fail "no 256 pixel icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
else
  echo "desktop-file-validate is not installed: the launcher entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
else
  echo "appstreamcli is not installed: the metainfo is not validated"
fi
echo "installed application works from $prefix"
