#!/usr/bin/env bash
# Fetches the Cairo typeface (SIL Open Font License) from its npm package into assets/fonts.
set -euo pipefail
cd "$(dirname "$0")/.."
target=assets/fonts
if ls "$target"/Cairo_*.ttf >/dev/null 2>&1; then
    exit 0
fi
mkdir -p "$target"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent @expo-google-fonts/cairo >/dev/null)
tar -xzf "$work"/*.tgz -C "$work"
find "$work/package" -name 'Cairo_*.ttf' -exec cp {} "$target"/ \;
find "$work/package" -iname 'LICENSE*' -exec cp {} "$target"/ \; -quit || true
ls "$target"/Cairo_*.ttf >/dev/null
