#!/usr/bin/env bash
# Remakes the sample game's generated assets under data/: bitmap fonts from
# DejaVu, pictures drawn in code, sounds and music from sox, the intro film
# from PNG frames through libtheora's encoder, and the particle description.
# Debian: fonts-dejavu-core, fonts-dejavu-extra, libfreetype-dev, libstb-dev,
# sox, libsox-fmt-base, libtheora-bin.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
need_packages assets
fonts=/usr/share/fonts/truetype/dejavu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ft=$(pkg-config --cflags --libs freetype2)

g++ -O2 -std=c++17 -o "$work/MakeFont" tools/art/MakeFont.cpp $ft
g++ -O2 -std=c++17 -o "$work/MakePictures" tools/art/MakePictures.cpp tools/art/Canvas.cpp $ft
g++ -O2 -std=c++17 -o "$work/MakeIntroFrames" tools/art/MakeIntroFrames.cpp tools/art/Canvas.cpp $ft

# Fonts: file, face, pixel size, outline, extra advance. The engine draws
# main.fnt at scale 0.7 and inventory.fnt with tracking -6, so main is made
# large and inventory gets 6 extra points of advance.
mkdir -p data/Font
while read -r name face size outline extra; do
  "$work/MakeFont" "$fonts/$face" "$size" "$outline" "$extra" "data/Font/$name"
done <<'FONTS'
main.fnt DejaVuSans.ttf 30 2 0
menu_font.fnt DejaVuSerif-Bold.ttf 30 2 0
Rockwell.fnt DejaVuSerif-Bold.ttf 24 1 0
inventory.fnt DejaVuSansCondensed-Bold.ttf 18 1 6
notebook.fnt DejaVuSerif-Italic.ttf 20 1 0
comics_font.fnt DejaVuSans-Bold.ttf 24 2 0
FONTS

"$work/MakePictures" . "$fonts"

# Sounds: short effects as Ogg Vorbis, mono 22050 Hz.
mkdir -p data/sound data/music data/ambient data/video
# -R: the same noise every run, so unchanged sounds stay unchanged.
s() { sox -q -R -n -r 22050 -c 1 "$@"; }
s data/sound/click.ogg synth 0.06 sine 1400 fade 0 0.06 0.04 vol 0.6
s data/sound/hover.ogg synth 0.05 sine 2200 fade 0 0.05 0.04 vol 0.25
s data/sound/found.ogg synth 0.5 pluck C5 synth 0.5 pluck E5 mix delay 0 0.08 fade 0 0.5 0.3 vol 0.8 2>/dev/null ||
  s data/sound/found.ogg synth 0.5 pluck C5 fade 0 0.5 0.3
s data/sound/wrong.ogg synth 0.25 square 110 fade 0 0.25 0.15 vol 0.3
s data/sound/unlock.ogg synth 0.12 brownnoise synth 0.12 sine 300 fade 0 0.12 0.08 vol 0.7
s data/sound/hint.ogg synth 0.8 sine 880-1760 fade 0.05 0.8 0.5 vol 0.4 tremolo 12 60
s data/sound/collect.ogg synth 0.9 pluck G4 pluck B4 pluck D5 fade 0 0.9 0.6 vol 0.6 2>/dev/null ||
  s data/sound/collect.ogg synth 0.9 pluck G4 fade 0 0.9 0.6

# Music: slow chords, each two seconds, softly faded; short so that the
# end callback can be seen to run.
chords() {
  local out=$1; shift
  local parts=()
  local i=0
  for chord in "$@"; do
    s "$work/c$i.wav" synth 2.4 pluck ${chord// / pluck } fade 0.05 2.4 0.6 vol 0.5
    parts+=("$work/c$i.wav")
    i=$((i + 1))
  done
  sox -q -R "${parts[@]}" -r 22050 -c 1 "$out" reverb 40 fade 0.5 0 1.5 norm -3
}
chords data/music/menu.ogg "A3 C4 E4" "F3 A3 C4" "C3 E4 G4" "G3 B3 D4" "A3 C4 E4" "F3 A3 C4" "D3 F4 A4" "E3 G#3 B3"
chords data/music/level.ogg "D3 F3 A3" "A2 E3 C4" "B2 D3 G3" "A2 C#3 E3" "D3 F3 A3" "G2 D3 A#3" "A2 C#3 E3" "D3 A3 D4"
chords data/music/credits.ogg "C3 E4 G4" "A2 E4 A4" "F3 C4 A4" "G3 D4 B4" "C3 E4 G4" "F3 A4 C5" "G3 B3 D4" "C3 G4 C5"

# Ambient: night wind, a loop of ten seconds.
s data/ambient/night.ogg synth 10 brownnoise band -n 400 600 tremolo 0.2 60 vol 0.5 fade 1 10 1

# Intro film: nine seconds at 15 frames a second, long enough to read the
# caption under it. The game draws it 2.3 times its size: at the encoder's
# best quality no block of its sky and of the moon's glow shows there (at 5,
# the quality before, they did), for about 105 KB.
mkdir -p "$work/frames"
"$work/MakeIntroFrames" "$work/frames" "$fonts" 135
theora_png2theora -v 10 -f 15 -F 1 -o data/video/intro.ogv "$work/frames/frame%06d.png" >/dev/null 2>&1
echo "assets made under data/"
