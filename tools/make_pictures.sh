#!/usr/bin/env bash
# Makes the icons (packaging/icons/) and the software centre's screenshots
# (docs/screenshots/) from pictures the programs take of themselves on the
# headless host. The results are committed; run this again after a change
# to what the rings look like.
# Usage: tools/make_pictures.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
bash "$here/tools/install_deps.sh" pictures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
headless() { (cd "$work" && env SPIN_HOST=headless "$@" >/dev/null); }

# A full trail nine seconds in: a tight swirl in two warm colours.
headless SPIN_KEYS="10=x" SPIN_SHOTS="9=swirl.png" "$build/spinsong"
convert "$work/swirl.png" -crop 310x310+165+85 +repage "$work/crop.png"

icons=$here/packaging/icons
mkdir -p "$icons"
# Single points vanish when scaled down: the smaller sizes thicken them first.
make_png() {
  local size=$1 thicken=$2
  convert "$work/crop.png" -morphology Dilate "Disk:$thicken" -filter Lanczos \
    -resize "${size}x${size}" -alpha set \
    \( -size "${size}x${size}" xc:none -fill white \
    -draw "roundrectangle 0,0,$((size - 1)),$((size - 1)),$((size / 6)),$((size / 6))" \) \
    -compose DstIn -composite -strip -define png:exclude-chunks=date,time \
    "$icons/spinrings-$size.png"
}
make_png 256 0.5
make_png 128 1
make_png 48 1.5

# The scalable icon: every lit pixel of the same picture as a dot.
convert "$work/crop.png" txt:- | python3 -c '
import re, sys
dots = []
for line in sys.stdin:
    m = re.match(r"(\d+),(\d+): .*(#[0-9A-F]{6})", line)
    if m and m[3] != "#000000":
        dots.append(f"<circle cx=\"{int(m[1]) + 0.5}\" cy=\"{int(m[2]) + 0.5}\" r=\"1.6\" fill=\"{m[3]}\"/>")
print("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"310\" height=\"310\" viewBox=\"0 0 310 310\">")
print("<rect width=\"310\" height=\"310\" rx=\"52\" fill=\"#000000\"/>")
print("\n".join(dots))
print("</svg>")' >"$icons/spinrings.svg"

# Screenshots for the metainfo: each program once its trail is full.
shots=$here/docs/screenshots
mkdir -p "$shots"
headless SPIN_UNTIL=41 SPIN_SHOTS="40=spinsong.png" "$build/spinsong" -i
headless SPIN_CLOCK=43200+0.06 SPIN_UNTIL=141 SPIN_SHOTS="140=spinpace.png" "$build/spinpace" -s
headless SPIN_KEYS="9=4 9.3=s 9.6=s 12=z" SPIN_UNTIL=19 SPIN_SHOTS="18=spinkeys.png" "$build/spinkeys"
# The 640 x 350 mode of -s shown at 4:3, as a screen shows it.
for program in spinsong spinpace spinkeys; do
  convert "$work/$program.png" -filter point -resize '640x480!' -strip "$shots/$program.png"
done
ls -l "$icons" "$shots"
