#!/usr/bin/env bash
# The build's check of the folder order: the game's own sources pass, and a copy of them with one
# include that goes up (the track reaching into the run rules), one from game code into the
# engine, and one from the engine into the game each fail with a line naming the file.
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

cp -r "$root/src" "$work/src"
echo '#include "run/CheckpointHandler.h"' >> "$work/src/track/Wave.cpp"
echo '#include "engine/core/World.h"' >> "$work/src/content/Global.cpp"
echo '#include "track/ObjectSpawner.h"' >> "$work/src/engine/core/Clock.cpp"
if output="$(check "$work")"; then
  fail "includes against the order passed"
fi
grep -q "src/track/Wave.cpp includes run/CheckpointHandler.h: track/ is built below run/" <<<"$output" || fail "no line for the track: $output"
grep -q "src/content/Global.cpp includes engine/core/World.h" <<<"$output" || fail "no line for game code in the engine: $output"
grep -q "src/engine/core/Clock.cpp includes track/ObjectSpawner.h" <<<"$output" || fail "no line for the engine: $output"
echo "layer check ok"
