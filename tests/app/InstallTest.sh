#!/usr/bin/env bash
# cmake --install puts the game, its assets, the desktop entry and the icon under the prefix, and
# the installed game reads the installed assets (found relative to itself, not in the build).
set -euo pipefail
game="$1"
build="$(dirname "$game")"
prefix="$(mktemp -d /tmp/swerve-install-XXXXXX)"
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/swerve share/swerve/assets/config.json share/swerve/assets/DejaVuSans.ttf \
  share/applications/swerve.desktop share/icons/hicolor/256x256/apps/swerve.png; do
  [ -s "$prefix/$file" ] || fail "$file was not installed"
done
# Installed without the symbols the build keeps for debugging.
if command -v file >/dev/null; then
  file "$prefix/bin/swerve" | grep -q ", stripped" || fail "the installed game is not stripped: $(file "$prefix/bin/swerve")"
fi
[ "$(stat -c %s "$prefix/bin/swerve")" -lt "$(stat -c %s "$game")" ] || fail "the installed game is no smaller than the built one"
grep -q "^Exec=swerve$" "$prefix/share/applications/swerve.desktop" || fail "the desktop entry does not start swerve"
grep -q "^Icon=swerve$" "$prefix/share/applications/swerve.desktop" || fail "the desktop entry names another icon"
[ "$(head -c 8 "$prefix/share/icons/hicolor/256x256/apps/swerve.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
  fail "the icon is not a PNG"

# A game id only the installed config has: the installed game must report it.
sed -i 's/"gameIdOther": "[^"]*"/"gameIdOther": "swerve-installed-4242"/' "$prefix/share/swerve/assets/config.json"
answer="$(printf '%s\n' '{"cmd":"state"}' '{"cmd":"quit"}' | "$prefix/bin/swerve" --headless --data-dir "$prefix/data")"
grep -q "game id swerve-installed-4242" <<<"$answer" || fail "the installed game did not read the installed assets: $answer"
echo "install ok"
