#!/usr/bin/env bash
# The README's two commands, ./tools/play and ./tools/test, work in either order: each configures
# the build it needs, the test command runs tests (and fails when it finds none), and a changed
# test is rebuilt before it runs. They are tried on a tiny project of the same shape (the same
# options, a game and one test), so that this takes seconds and does not run the suite inside itself.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d /tmp/swerve-readme-XXXXXX)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A copy of the tools over a project with the same options as the game's.
make_project() {
  local dir="$1"
  mkdir -p "$dir/tools"
  cp "$root/tools/play" "$root/tools/test" "$root/tools/install-dependencies" "$dir/tools/"
  cat >"$dir/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(ReadmeFixture LANGUAGES CXX)
option(SWERVE_SANITIZE "" OFF)
option(SWERVE_TESTS "" ON)
option(SWERVE_BENCHMARKS "" ON)
add_executable(swerve game.cpp)
if(SWERVE_TESTS)
  enable_testing()
  add_executable(check check.cpp)
  add_test(NAME check COMMAND check)
endif()
CMAKE
  echo '#include <cstdio>
int main(int argc, char**) { std::printf("the game started with %d arguments\n", argc - 1); }' >"$dir/game.cpp"
  set_test_result "$dir" 0
}

set_test_result() {
  echo "int main() { return $2; }" >"$1/check.cpp"
}

play() {
  local out
  out="$("$1/tools/play" --help 2>&1)" || fail "./tools/play failed in $1: $out"
  grep -q "the game started with 1 arguments" <<<"$out" || fail "./tools/play did not start the game: $out"
}

# Runs ./tools/test; expects its exit status and, when it passes, that the one test ran.
run_tests() {
  local dir="$1" expected="$2" out status=0
  out="$("$dir/tools/test" 2>&1)" || status=$?
  if [ "$expected" = pass ]; then
    [ "$status" -eq 0 ] || fail "./tools/test failed in $dir: $out"
    grep -q "100% tests passed, 0 tests failed out of 1" <<<"$out" || fail "./tools/test ran no test: $out"
  else
    [ "$status" -ne 0 ] || fail "./tools/test passed with a failing test (an old binary ran?): $out"
  fi
}

# Play first, then test.
make_project "$work/a"
play "$work/a"
run_tests "$work/a" pass
set_test_result "$work/a" 1
run_tests "$work/a" fail
set_test_result "$work/a" 0
play "$work/a"
run_tests "$work/a" pass

# Test first, then play, then test again.
make_project "$work/b"
run_tests "$work/b" pass
play "$work/b"
run_tests "$work/b" pass

# A build folder left with its tests turned off (as an older play command left it) is set right.
make_project "$work/c"
cmake -S "$work/c" -B "$work/c/build" -DSWERVE_TESTS=OFF >/dev/null
run_tests "$work/c" pass

# Finding no test at all is a failure.
make_project "$work/d"
sed -i 's/add_test(NAME check COMMAND check)//' "$work/d/CMakeLists.txt"
run_tests "$work/d" fail
echo "both commands work in either order"
