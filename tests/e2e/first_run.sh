#!/usr/bin/env bash
# A new reader's first launch, driven as the reader drives it: a fresh data
# folder, the application under Xvfb, the onboarding slides clicked through
# with xdotool, the first-run shortcuts, the set-up, and then the main screen
# on the Bible tab with Genesis 1. Usage: first_run.sh APP [SHOTDIR]
set -euo pipefail
app="${1:?usage: first_run.sh APP [SHOTDIR]}"
work="$(mktemp -d)"
shots="${2:-$work/shots}"
mkdir -p "$shots"
# Xvfb picks a free display itself and writes its number once it accepts
# clients; -noreset keeps it from resetting, and refusing clients, between
# launches.
Xvfb -displayfd 3 -noreset -screen 0 900x760x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "first run: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
# Nothing leaves the machine: the update check finds no site on this port.
export TESSARINE_SITE_URL=http://127.0.0.1:9
log="$work/app.log"

fail() {
  echo "first run: $*" >&2
  echo "--- application log (last lines) ---" >&2
  grep -v '^DEBUG' "$log" | tail -20 >&2 || true
  exit 1
}
# waits up to 30 s for a line in the log
wait_for_log() {
  for _ in $(seq 300); do
    grep -qF -- "$1" "$log" && return 0
    sleep 0.1
  done
  fail "never logged: $1"
}
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.6}"; }
shot() { import -window root "$shots/$1.png"; }

QT_QPA_PLATFORM=xcb TESSARINE_LOG=1 TESSARINE_DATA_DIR="$work/data" "$app" >"$log" 2>&1 &
pid=$!
for _ in $(seq 300); do
  xdotool search --name '^Tessarine$' >/dev/null 2>&1 && break
  sleep 0.1
done
win="$(xdotool search --name '^Tessarine$' | tail -1)" || fail "no window"
xdotool windowmove "$win" 0 0 windowsize "$win" 900 760
sleep 1.5
shot 01-onboarding
[ -f "$work/data/onboarding_status.json" ] && grep -q '"has_seen_onboarding": *true' "$work/data/onboarding_status.json" \
  && fail "onboarding counted as seen before it was"

# Five times "Next", then "Let's go!".
for _ in 1 2 3 4 5; do click 820 712 0.5; done
shot 02-onboarding-last
click 820 712 1.5
grep -q '"has_seen_onboarding": *true' "$work/data/onboarding_status.json" || fail "onboarding not recorded"
shot 03-first-run-shortcuts
# "Continue to Setup": the set-up creates the database, then the main screen.
click 450 712 0.3
shot 04-setup
wait_for_log "MainScreen: build called, selected index: 1"
wait_for_log "_loadChapter completed: 31 verses loaded"
grep -q '"setup_completed": *true' "$work/data/onboarding_status.json" || fail "set-up not recorded"
grep -q "_loadChapter called with book: Genesis, chapter: 1" "$log" || fail "the first chapter is not Genesis 1"
[ -s "$work/data/tessarine.db" ] || fail "no database was created"
# The reader's tutorial comes a moment later; skip it.
sleep 2.5
shot 05-tutorial
click 835 722 1
wait_for_log "Initial Tutorial skipped"
shot 06-main-bible-tab
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""

# A second launch goes straight to the main screen.
: >"$log"
QT_QPA_PLATFORM=xcb TESSARINE_LOG=1 TESSARINE_DATA_DIR="$work/data" "$app" >"$log" 2>&1 &
pid=$!
wait_for_log "_loadChapter completed: 31 verses loaded"
grep -q "MainScreen: build called, selected index: 1" "$log" || fail "a later launch did not open the main screen"
echo "first run: onboarding, shortcuts, set-up and Genesis 1 on the Bible tab"
