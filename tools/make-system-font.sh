#!/usr/bin/env bash
# Regenerates resources/SystemFontData.cpp, the built-in console font, from
# DejaVu Sans Mono (Debian: fonts-dejavu-core, libfreetype-dev, libstb-dev).
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -o "$work/MakeSystemFont" tools/fontgen/MakeSystemFont.cpp $(pkg-config --cflags --libs freetype2)
"$work/MakeSystemFont" /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf resources/SystemFontData.cpp
