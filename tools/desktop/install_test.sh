#!/usr/bin/env bash
# Installs the build into a fresh prefix (with a space in it) and checks the launcher:
# binary, icon and a .desktop entry that points at the installed binary.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix="$(mktemp -d)/my games"
trap 'rm -rf "$(dirname "$prefix")"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/lumora.desktop"
test -x "$prefix/bin/lumora"
test -s "$prefix/share/icons/hicolor/256x256/apps/lumora.png"
grep -qx "Exec=\"$prefix/bin/lumora\"" "$entry"
grep -qx "Icon=lumora" "$entry"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi
echo "installed launcher OK"
