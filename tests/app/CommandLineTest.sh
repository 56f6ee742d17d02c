#!/usr/bin/env bash
# The command line as a player meets it: --version, --help with the controls and the data folder,
# a clear error and status 1 when no display can be opened (unless the offscreen driver is asked
# for), and status 2 for a wrong option.
set -euo pipefail
game="$1"
out_dir="$2"
data="$(mktemp -d /tmp/swerve-cli-XXXXXX)"
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=dummy

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

version="$("$game" --version)"
[[ "$version" =~ ^swerve\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$version'"

help="$("$game" --help)"
for needed in "controls:" "change lane" "Escape or B go back" "data folder:" "--fps N" "--data-dir DIR" "--version"; do
  grep -qF -- "$needed" <<<"$help" || fail "--help does not mention '$needed'"
done

status=0
err="$("$game" --fps 0 2>&1)" || status=$?
[ "$status" -eq 2 ] || fail "--fps 0 exited with $status"
grep -q -- "--fps needs a whole number from 1 to 1000" <<<"$err" || fail "--fps 0 said: $err"

# No display: no X server, no Wayland, no driver asked for.
status=0
err="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$game" --data-dir "$data" 2>&1)" || status=$?
[ "$status" -eq 1 ] || fail "without a display the game exited with $status (124 means it ran on unseen): $err"
grep -q "no display could be opened" <<<"$err" || fail "without a display the game said: $err"

# The offscreen driver, asked for, draws without a display. In sanitizer builds the leak check is
# off for this one run: Mesa unloads its driver at exit, and what that driver keeps can then not
# be named for the suppressions (the test programs keep it loaded, see LeakSuppressions.cpp).
shot="$out_dir/cli-offscreen.png"
rm -f "$shot"
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  timeout 120 "$game" --data-dir "$data" --screenshot "$shot" --frames 2 ||
  fail "the offscreen driver, asked for, did not draw"
[ -s "$shot" ] || fail "no screenshot from the offscreen driver"
# A game with no assets beside it (nor where an install puts them) says which folder it uses.
alone="$(mktemp -d /tmp/swerve-alone-XXXXXX)"
cp "$game" "$alone/swerve"
state="$(printf '%s\n' '{"cmd":"state"}' | "$alone/swerve" --headless --data-dir "$data" 2>/dev/null)"
rm -rf "$alone"
grep -qF "Engine: no assets in $alone/assets or " <<<"$state" || fail "a game without assets said: $state"
echo "command line ok"
