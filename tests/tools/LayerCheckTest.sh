#!/usr/bin/env bash
# The build's check of the folder order: the game's own sources pass, and a copy of them with
# includes against the order fails with one line for each of them, naming the file: an include
# that goes up (the track reaching into the run rules), game code reaching into the engine, the
# engine into the game, the platform API into the game, the headless engine into the window,
# anything into the page's main, and a source in a folder the order does not know. The page's main
# may include every folder below it, so that include in the same copy gives no line.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d /tmp/swerve-layers-XXXXXX)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

check() { cmake -DSWERVE_SOURCE_DIR="$1" -P "$root/cmake/SwerveLayers.cmake" 2>&1; }

check "$root" >/dev/null || fail "the game's own sources break the folder order: $(check "$root")"

# Each case: the source that gets the include, the include, and the line the check must give.
refused=(
  "track/Wave.cpp|run/CheckpointHandler.h|track/ is built below run/"
  "content/Global.cpp|engine/core/SceneRegistry.h|game code sees only platform/"
  "engine/core/Clock.cpp|track/ObjectSpawner.h|the engine depends on nothing of the game"
  "platform/Log.h|content/Global.h|platform/ is the API the game sees and includes only platform/"
  "engine/core/Engine.cpp|engine/sdl/FrontEnd.h|engine/core/ is the headless engine, below the window's engine/sdl/"
  "app/Driver.cpp|web/PageMain.cpp|web/ is the page's main, the top of the order: nothing includes it"
  "engine/sdl/FrontEnd.cpp|web/PageMain.cpp|the engine depends on nothing of the game"
)
cp -r "$root/src" "$work/src"
for case in "${refused[@]}"; do
  IFS='|' read -r source included _ <<<"$case"
  echo "#include \"$included\"" >>"$work/src/$source"
done
echo '#include "menus/MenuNavigator.h"' >>"$work/src/web/PageMain.cpp"
mkdir "$work/src/extras"
echo '#include "platform/Log.h"' >"$work/src/extras/Extra.cpp"

if output="$(check "$work")"; then
  fail "includes against the order passed"
fi
for case in "${refused[@]}"; do
  IFS='|' read -r source included reason <<<"$case"
  grep -qF "src/$source includes $included: $reason" <<<"$output" || fail "no line for $source including $included: $output"
done
grep -qF "src/extras/Extra.cpp: its folder has no place in the order" <<<"$output" || fail "no line for a folder out of the order: $output"
grep -q "src/web/PageMain.cpp includes menus/" <<<"$output" && fail "the page's main may include the menus: $output"
lines="$(grep -cE "^ *src/[^ ]+( includes [^ ]+)?: " <<<"$output")"
[[ "$lines" -eq $((${#refused[@]} + 1)) ]] || fail "$lines lines for $((${#refused[@]} + 1)) faults: $output"
echo "layer check ok"
