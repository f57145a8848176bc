#!/usr/bin/env bash
# The Windows build under wine, on a virtual X display:
#   - the headless host gives the trace, screenshots, sound and messages of
#     the Linux build for a few runs of each program, replacing files of the
#     same names and leaving nothing beside them, and writing into NUL;
#   - spinsong.scr /s fills the screen with rings in sliding colours and a
#     mouse movement ends it with status 0; spinkeys.scr /s ends on Escape;
#   - /p runs in a window a small program made, follows its size and ends
#     when that window goes;
#   - /c shows the dialog, and its choice reaches the next /s run;
#   - spinsong.exe runs in a window and a key ends it, leaving its banner;
#     it draws only the changed parts of each picture; grown to a size of no
#     whole factor, it shows the picture in each scale mode (whole in the
#     middle, sharp and smooth filling the 4:3 area), chosen by --scale,
#     /scale:MODE or SPIN_SCALE; Ctrl+C ends it with status 130 after
#     writing its captures;
#   - /s --scale MODE on a desktop of no whole factor shows that mode,
#     whatever the settings or SPIN_SCALE choose;
#   - a /p handle that is not a window gives a line and status 1;
#   - --help names the screen-saver arguments, --version the version;
#   - settings this build cannot follow (SPIN_VIDEO, a sound file other than
#     WAV, an output that cannot be created), and a bad --scale mode, are
#     one line and status 1 before the show, with nothing written.
# Usage: wine_tests.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR
set -u
windows_build=$(cd "${1:?usage: wine_tests.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR}" && pwd)
linux_build=$(cd "${2:?usage: wine_tests.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
for tool in wine Xvfb xdotool xwininfo import convert identify timeout; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64
# No prompts to install the .NET and HTML runtimes into the new prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  timeout 20 wineserver -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The server picks a free display number itself and writes it to the file:
# no race with other tests that start a server at the same time.
# No key repeat: on a busy machine a key's release can come late enough
# for the server to repeat it into the next program.
Xvfb -displayfd 3 -screen 0 1280x960x24 -nolisten tcp -r 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 100); do
  display=$(cat "$work/display" 2>/dev/null)
  [ -n "$display" ] && break
  sleep 0.1
done
[ -n "$display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
display=:$display
export DISPLAY=$display
timeout 180 wine wineboot -i >"$work/wineboot.log" 2>&1 || { echo "FAIL: wineboot"; exit 1; }

# Windows paths of the programs, as wine sees the Linux folders.
win_path() { printf 'Z:%s' "${1//\//\\}"; }
saver() { win_path "$windows_build/$1.scr"; }

# Waits up to $2 seconds for process $1; sets status to its exit status,
# or "hung" when it had to be killed.
status=""
wait_for() {
  local pid=$1 limit=$2
  for _ in $(seq $((limit * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    status=hung
    return
  fi
  wait "$pid"
  status=$?
}

# Waits up to 60 seconds (wine starts slowly on a busy machine) for a top
# window of the program file $1 (spinsong.scr, spinsong.exe) to be shown.
wait_window() {
  for _ in $(seq 600); do
    xwininfo -root -tree 2>/dev/null | grep -qF "(\"$1\" " && return 0
    sleep 0.1
  done
  return 1
}

# Does $2 every second until process $1 ends, at most $3 times; then
# wait_for it.
until_ended() {
  local pid=$1 action=$2 times=$3
  for _ in $(seq "$times"); do
    kill -0 "$pid" 2>/dev/null || break
    $action
    sleep 1
  done
  wait_for "$pid" 5
}
# A clear movement: wine may report only where the mouse ends up.
mouse_x=100
move_mouse() {
  mouse_x=$((mouse_x == 100 ? 600 : 100))
  xdotool mousemove "$mouse_x" 300
}
press_escape() { xdotool key Escape; }

# Pixels as RGB bytes: what both encoders must agree on.
pixels() { convert "$1" -depth 8 rgb:- | sha256sum | cut -c1-16; }

echo "--- the headless host, Windows against Linux"
# program | settings (blank-separated) | arguments
runs=(
  "spinsong|SPIN_KEYS=10=x SPIN_SHOTS=9=a.png,end=b.png SPIN_UNTIL=12|"
  "spinsong|SPIN_CLOCK=86390+0.005 SPIN_KEYS=12=x SPIN_WAV=s.wav SPIN_SHOTS=11=a.png|-i -m -s"
  "spinsong|SPIN_KEYS=1=x SPIN_SHOTS=0.5=a.png|?"
  "spinpace|SPIN_CLOCK=86395+0.01 SPIN_UNTIL=30 SPIN_KEYS=25=x SPIN_SHOTS=20=a.png,end=b.png|"
  "spinpace|SPIN_KEYS=3=x SPIN_SHOTS=2=a.png|-s -i"
  "spinkeys|SPIN_KEYS=9=4,9.3=s,9.6=s,10=z,10.5=d,11=h,12=q,12.5=a,13=x,14=esc SPIN_SHOTS=13.5=a.png,end=b.png|"
  "spinkeys|SPIN_KEYS=1=0,2=g,3=esc SPIN_SHOTS=2.5=a.png|-s -i"
)
n=0
for run in "${runs[@]}"; do
  n=$((n + 1))
  IFS='|' read -r program settings arguments <<<"$run"
  # A comma in a setting above stands for a blank in its value.
  read -ra items <<<"$settings"
  vars=(SPIN_HOST=headless SPIN_TRACE=t.txt)
  for item in "${items[@]}"; do vars+=("${item//,/ }"); done
  mkdir -p "$work/linux$n" "$work/windows$n"
  # Files of the same names from before: the run replaces them.
  for dir in "$work/linux$n" "$work/windows$n"; do
    echo old >"$dir/t.txt"
    echo old >"$dir/a.png"
  done
  # shellcheck disable=SC2086
  (cd "$work/linux$n" && env "${vars[@]}" "$linux_build/$program" $arguments >out.txt 2>err.txt; echo $? >status.txt)
  # shellcheck disable=SC2086
  (cd "$work/windows$n" && env "${vars[@]}" timeout 120 wine "$windows_build/$program.exe" $arguments >out.txt 2>err.txt
   echo $? >status.txt)
  same=1
  for file in t.txt err.txt status.txt s.wav; do
    [ -e "$work/linux$n/$file" ] || continue
    cmp -s "$work/linux$n/$file" "$work/windows$n/$file" || { same=0; fail "run $n: $file differs"; }
  done
  # The console writes line ends as CR LF.
  tr -d '\r' <"$work/windows$n/out.txt" | cmp -s "$work/linux$n/out.txt" - ||
    { same=0; fail "run $n: standard output differs"; }
  for shot in a.png b.png; do
    [ -e "$work/linux$n/$shot" ] || continue
    if [ ! -e "$work/windows$n/$shot" ] ||
      [ "$(identify -format %wx%h "$work/linux$n/$shot")" != \
        "$(identify -format %wx%h "$work/windows$n/$shot")" ] ||
      [ "$(pixels "$work/linux$n/$shot")" != "$(pixels "$work/windows$n/$shot")" ]; then
      same=0
      fail "run $n: $shot differs"
    fi
  done
  [ -s "$work/linux$n/t.txt" ] || { same=0; fail "run $n: no trace"; }
  # Each output is written beside its target and renamed over it.
  left=$(find "$work/windows$n" -mindepth 1 -maxdepth 1 -name '.*')
  [ -z "$left" ] || { same=0; fail "run $n: left beside the outputs: $left"; }
  # The pixels must agree; the files do too while wine's encoder writes
  # what libpng does (said, not required: that is the encoder's business).
  files=identical
  for shot in a.png b.png; do
    [ -e "$work/linux$n/$shot" ] || continue
    cmp -s "$work/linux$n/$shot" "$work/windows$n/$shot" || files="different files, same pixels"
  done
  [ $same = 1 ] && echo "ok: run $n ($program $arguments) the same on both (PNG: $files)"
done

echo "--- settings refused before the show"
no_video="spinsong: SPIN_VIDEO: not supported in this build (the Windows build records no video)"
# program file and arguments | settings | the one line expected
refused=(
  "spinsong.exe|SPIN_HOST=headless SPIN_VIDEO=v.mp4|$no_video"
  "spinsong.exe|SPIN_HOST=window SPIN_VIDEO=v.gif|$no_video"
  "spinsong.scr /s|SPIN_VIDEO=v.mkv|$no_video"
  "spinsong.exe|SPIN_HOST=headless SPIN_WAV=s.flac|spinsong: SPIN_WAV: expected a FILE.wav, got \"s.flac\""
  "spinsong.exe|SPIN_HOST=window SPIN_SHOTS=1=no/such/a.png|spinsong: SPIN_SHOTS: cannot create \"no/such/a.png\": No such file or directory"
  # One file by two spellings (@HERE@: this folder, as Windows names it).
  "spinsong.exe|SPIN_HOST=headless SPIN_TRACE=@HERE@\\a.wav SPIN_WAV=a.wav|spinsong: SPIN_TRACE and SPIN_WAV: two outputs name the same file \"a.wav\"; give each its own"
  "spinsong.exe|SPIN_HOST=headless SPIN_TRACE=.\\a.wav SPIN_WAV=a.wav|spinsong: SPIN_TRACE and SPIN_WAV: two outputs name the same file \"a.wav\"; give each its own"
  "spinsong.exe|SPIN_HOST=headless SPIN_TRACE=sub/../a.wav SPIN_WAV=A.wav|spinsong: SPIN_TRACE and SPIN_WAV: two outputs name the same file \"A.wav\"; give each its own"
  "spinsong.exe|SPIN_HOST=window SPIN_UNTIL=-5|spinsong: SPIN_UNTIL: expected seconds up to 1000000000, got \"-5\""
  "spinsong.exe|SPIN_HOST=window SPIN_SCALE=big|spinsong: SPIN_SCALE: expected whole, sharp or smooth, got \"big\""
  # The host argument, in every spelling, before the show and the saver.
  "spinsong.exe --scale big|SPIN_HOST=window|spinsong: --scale: expected whole, sharp or smooth, got \"big\""
  "spinsong.exe -i /scale Big|SPIN_SCALE=whole|spinsong: --scale: expected whole, sharp or smooth, got \"Big\""
  "spinsong.scr /s /scale:big|SPIN_SCALE=whole|spinsong: --scale: expected whole, sharp or smooth, got \"big\""
  "spinsong.scr /s --scale|SPIN_SCALE=whole|spinsong: --scale needs a value"
)
n=0
for case in "${refused[@]}"; do
  n=$((n + 1))
  IFS='|' read -r command settings expected <<<"$case"
  read -ra vars <<<"$settings"
  read -ra words <<<"$command"
  mkdir -p "$work/refused$n" && cd "$work/refused$n" || exit 1
  here_windows=$(winepath -w "$PWD" 2>/dev/null | tr -d '\r')
  vars=("${vars[@]//@HERE@/$here_windows}")
  env "${vars[@]}" timeout 60 wine "$windows_build/${words[0]}" "${words[@]:1}" >out.txt 2>err.txt
  status=$?
  got=$(tr -d '\r' <err.txt)
  made=$(find . -mindepth 1 -maxdepth 1 ! -name out.txt ! -name err.txt)
  if [ "$status" = 1 ] && [ "$got" = "$expected" ] && [ -z "$made" ]; then
    echo "ok: $settings $command: status 1, \"$got\""
  else
    fail "$settings $command: status $status, \"$got\", files made: ${made:-none}"
  fi
done
cd "$work" || exit 1

echo "--- devices written in place"
# NUL takes every output, whatever its extension, and nothing is left.
mkdir -p "$work/devices" && cd "$work/devices" || exit 1
SPIN_HOST=headless SPIN_KEYS=1=x SPIN_UNTIL=3 SPIN_TRACE=NUL SPIN_WAV=nul.wav SPIN_SHOTS=end=NUL.png \
  timeout 60 wine "$windows_build/spinsong.exe" -m >out.txt 2>err.txt
status=$?
made=$(find . -mindepth 1 -maxdepth 1 ! -name out.txt ! -name err.txt)
if [ "$status" = 0 ] && [ ! -s err.txt ] && [ -z "$made" ]; then
  echo "ok: trace, sound and shot into NUL, status 0, nothing left"
else
  fail "NUL: status $status, $(cat err.txt), files made: ${made:-none}"
fi
cd "$work" || exit 1

echo "--- --help and --version"
# The usage of this build names the screen-saver arguments, not the X ones.
version=$(sed -n 's/^set(SPIN_VERSION \([0-9.]*\))/\1/p' "$here/../../cmake/programs.cmake")
got=$(timeout 60 wine "$windows_build/spinkeys.exe" --version 2>&1 | tr -d '\r')
[ "$got" = "spinkeys $version" ] && echo "ok: --version: $got" ||
  fail "--version: \"$got\", expected \"spinkeys $version\""
timeout 60 wine "$windows_build/spinsong.exe" -i --help >help.txt 2>&1
status=$?
if [ $status = 0 ] && grep -q '^  /p HWND' help.txt && grep -q '^  -m ' help.txt &&
  ! grep -q -e '--window-id' -e 'SPIN_DISPLAY' help.txt; then
  echo "ok: --help gives the options and the screen-saver arguments, status 0"
else
  fail "--help: status $status, $(cat help.txt)"
fi

echo "--- spinsong.scr /s"
mkdir -p "$work/full" && cd "$work/full" || exit 1
# --scale is the host's: the program must not read the -s in it.
SPIN_SHOTS="2=before.png" wine "$(saver spinsong)" /s -i --scale sharp >out.txt 2>err.txt &
pid=$!
wait_window spinsong.scr || fail "/s: no window"
sleep 3
xwininfo -root -tree >xwininfo.txt
import -window root first.png
colours() { convert "$1" -unique-colors -depth 8 txt:- | tail -n +2 | awk '{print $3}' | sort; }
# The palette slides a step every few frames; a busy machine may show
# fewer frames, so up to five tries, two seconds apart.
slid=0
for _ in 1 2 3 4 5; do
  sleep 2
  import -window root second.png
  [ "$(colours first.png)" != "$(colours second.png)" ] && { slid=1; break; }
done
until_ended $pid move_mouse 10
[ "$status" = 0 ] && echo "ok: a mouse movement ended it with status 0" ||
  fail "/s after a mouse movement: status $status $(cat err.txt)"
# The picture fills the screen: one window over all of it, the rings at
# its centre.
geometry=$(grep -o '[0-9]*x[0-9]*+0+0' <<<"$(grep spinsong xwininfo.txt)" | head -1)
[ "$geometry" = 1280x960+0+0 ] && echo "ok: one window over the 1280x960 screen" ||
  fail "/s window: ${geometry:-none} (windows: $(grep spinsong xwininfo.txt))"
read -r lit_width lit_height lit_x lit_y <<<"$(convert first.png -trim -format '%w %h %X %Y' info:)"
centre_x=$((lit_x + lit_width / 2))
centre_y=$((lit_y + lit_height / 2))
if [ "$lit_width" -ge 100 ] && [ $((centre_x - 640)) -le 8 ] && [ $((640 - centre_x)) -le 8 ] &&
  [ $((centre_y - 480)) -le 8 ] && [ $((480 - centre_y)) -le 8 ]; then
  echo "ok: rings of ${lit_width}x${lit_height} at the centre of the screen"
else
  fail "/s: lit ${lit_width}x${lit_height} around $centre_x,$centre_y"
fi
[ $slid = 1 ] && echo "ok: the colours slide" || fail "/s: the same colours for ten seconds"
[ "$(identify -format %wx%h before.png 2>/dev/null)" = 640x480 ] ||
  fail "/s --scale sharp without settings: expected the 640x480 screen of sliding colours"

echo "--- spinkeys.scr /s"
wine "$(saver spinkeys)" /s >"$work/keys.out" 2>&1 &
pid=$!
wait_window spinkeys.scr || fail "spinkeys /s: no window"
sleep 2
# The first Escape ends the intro, the next the show.
until_ended $pid press_escape 10
[ "$status" = 0 ] && echo "ok: Escape ended it with status 0" || fail "spinkeys /s: status $status"

echo "--- /p in a window of another program"
cd "$work" || exit 1
if SPIN_SHOTS="2=preview.png" timeout 60 wine "$windows_build/saver_probe.exe" preview \
  "$(saver spinsong)" >preview.txt 2>&1; then
  echo "ok: $(tr -d '\r' <preview.txt)"
else
  fail "/p: $(tr -d '\r' <preview.txt)"
fi
[ -e preview.png ] || fail "/p: the program did not run"

echo "--- /c and the next /s"
timeout 30 wine reg delete 'HKCU\Software\spinrings' /f >/dev/null 2>&1
if timeout 60 wine "$windows_build/saver_probe.exe" settings "$(saver spinsong)" >settings.txt 2>&1
then
  echo "ok: $(tr -d '\r' <settings.txt)"
else
  fail "/c: $(tr -d '\r' <settings.txt)"
fi
timeout 30 wine reg query 'HKCU\Software\spinrings\spinsong' /v NoColourSliding 2>/dev/null |
  grep -q '0x1' || fail "/c: the choice was not kept in the registry"
timeout 30 wine reg query 'HKCU\Software\spinrings\spinsong' /v Scale 2>/dev/null |
  grep -q 'REG_SZ.*whole' || fail "/c: the scale chosen was not kept in the registry"
SPIN_SHOTS="2=after.png" wine "$(saver spinsong)" /s >after.out 2>&1 &
pid=$!
wait_window spinsong.scr || fail "/s after /c: no window"
sleep 3
until_ended $pid move_mouse 10
# Without colour sliding the show runs on the 640 x 350 screen.
if [ "$status" = 0 ] && [ "$(identify -format %wx%h after.png 2>/dev/null)" = 640x350 ]; then
  echo "ok: the next /s ran without colour sliding"
else
  fail "/s after /c: status $status, screen $(identify -format %wx%h after.png 2>/dev/null)"
fi

echo "--- spinsong.exe in a window"
SPIN_DEBUG_TIMING=1 wine "$windows_build/spinsong.exe" -i >window.out 2>window.err &
pid=$!
wait_window spinsong.exe || fail "window: none"
# A 640 x 480 window (the whole factor that fits 90 % of 1280 x 960) with
# the rings in it (up to ten seconds for them to grow); a key ends the show
# and leaves the exit screen's text on the console.
for _ in $(seq 10); do
  sleep 1
  import -window root window.png
  read -r lit_width lit_height lit_x lit_y <<<"$(convert window.png -trim -format '%w %h %X %Y' info:)"
  [ "$lit_width" -ge 50 ] && break
done
xwininfo -root -tree >window.tree
until_ended $pid "xdotool key x" 10
if [ "$status" = 0 ] && grep -q "SPINSONG 1.0" window.out && grep -q "spinsong.*640x480" window.tree &&
  [ "$lit_width" -ge 50 ] && [ "$lit_width" -le 640 ]; then
  echo "ok: rings of ${lit_width}x${lit_height} in the window, a key ended it with the banner"
else
  fail "window: status $status, lit ${lit_width}x${lit_height}, $(grep spinsong window.tree | head -1)
$(cat window.err)"
fi
# Only the changed parts are drawn: nearly every picture is partial.
read -r shown_count partial_count <<<"$(tr -d '\r' <window.err |
  sed -n 's/^pictures shown \([0-9]*\) in .*, \([0-9]*\) of them partial.*/\1 \2/p')"
if [ "${shown_count:-0}" -gt 60 ] && [ "${partial_count:-0}" -gt $((shown_count * 9 / 10)) ]; then
  echo "ok: $partial_count of $shown_count pictures drew only their changed parts"
else
  fail "window: ${partial_count:-no} of ${shown_count:-no} pictures partial: $(cat window.err)"
fi

echo "--- scale modes in a window of no whole factor"
# The help screen holds still. Grown to a size of no whole factor, whole
# keeps the 640 x 480 picture in the 16 colours, sharp and smooth fill the
# 4:3 area, mixing colours where points meet. Each mode chosen another way:
# the host argument (over SPIN_SCALE), its saver spelling, the setting.
# mode | settings | host arguments
scale_ways=("whole|SPIN_SCALE=smooth|--scale whole" "sharp||/scale:sharp" "smooth|SPIN_SCALE=smooth|")
for way in "${scale_ways[@]}"; do
  IFS='|' read -r scale settings arguments <<<"$way"
  read -ra vars <<<"$settings"
  read -ra words <<<"$arguments"
  env "${vars[@]}" wine "$windows_build/spinsong.exe" '?' "${words[@]}" >scale.out 2>scale.err &
  pid=$!
  wait_window spinsong.exe || fail "$scale: no window"
  id=$(xwininfo -root -tree | grep -F '("spinsong.exe" ' | awk '{print $1}' | head -1)
  xdotool windowsize "$id" 1000 700
  sleep 3
  import -window "$id" scaled.png
  read -r width height <<<"$(identify -format '%w %h' scaled.png)"
  read -r lit_width lit_height lit_x lit_y <<<"$(convert scaled.png -trim -format '%w %h %X %Y' info:)"
  kinds=$(convert scaled.png -unique-colors -format '%w' info:)
  until_ended $pid "xdotool key x" 10
  # Wine draws the window's frame inside the captured window too, so only
  # the width of what is lit tells: whole 640 at most, the others wider.
  case $scale in
    whole) shape=$([ "$lit_width" -le 642 ] && [ "$kinds" -le 16 ] && echo ok) ;;
    *) shape=$([ "$lit_width" -gt 700 ] && [ "$kinds" -gt 16 ] && echo ok) ;;
  esac
  if [ "$status" = 0 ] && [ "$width" -gt 660 ] && [ "$shape" = ok ]; then
    echo "ok: $scale: the help screen ${lit_width}x${lit_height}+$lit_x in ${width}x${height}, $kinds colours"
  else
    fail "$scale: status $status, window ${width}x${height}, lit ${lit_width}x${lit_height}+$lit_x+$lit_y, $kinds colours $(cat scale.err)"
  fi
done

echo "--- /s --scale on a desktop of no whole factor"
# A virtual desktop of 1024 x 600: whole shows the 640 x 480 picture at
# 192,60; sharp and smooth fill the 800 x 600 area at 112,0. The help
# screen is lit across its whole width. --scale wins over the settings'
# choice (whole, saved by the /c test above) and over SPIN_SCALE.
# mode | settings | host arguments | lit width and left edge expected
desktop_ways=("whole|SPIN_SCALE=smooth|--scale whole|640 192" "sharp||/scale sharp|800 112"
  "smooth|SPIN_SCALE=whole|/SCALE:smooth|800 112")
for way in "${desktop_ways[@]}"; do
  IFS='|' read -r scale settings arguments expected <<<"$way"
  read -ra vars <<<"$settings"
  read -ra words <<<"$arguments"
  env "${vars[@]}" wine explorer /desktop=scales,1024x600 "$(saver spinsong)" /s '?' "${words[@]}" \
    >desktop.out 2>desktop.err &
  pid=$!
  wait_window spinsong.scr || fail "/s $arguments: no window"
  sleep 2
  id=$(xwininfo -root -tree | grep -F '"scales - Wine desktop"' | awk '{print $1}' | head -1)
  import -window "$id" desktop.png
  read -r width height <<<"$(identify -format '%w %h' desktop.png)"
  read -r lit_width lit_height lit_x lit_y <<<"$(convert desktop.png -trim -format '%w %h %X %Y' info:)"
  until_ended $pid move_mouse 10
  if [ "$status" = 0 ] && [ "${width}x$height" = 1024x600 ] && [ "$lit_width ${lit_x#+}" = "$expected" ]; then
    echo "ok: /s $arguments ($settings): $scale, the help screen ${lit_width} wide at ${lit_x#+}"
  else
    fail "/s $arguments ($settings): status $status, desktop ${width}x${height}, lit ${lit_width}x${lit_height}+${lit_x#+}+${lit_y#+}, expected $expected $(cat desktop.err)"
  fi
done

echo "--- Ctrl+C in the console"
# Wine passes SIGINT on to a console program as Ctrl+C.
SPIN_SHOTS="end=interrupted.png" wine "$windows_build/spinsong.exe" -i >interrupt.out 2>&1 &
pid=$!
wait_window spinsong.exe || fail "Ctrl+C: no window"
sleep 1
kill -INT $pid
wait_for $pid 10
if [ "$status" = 130 ] && [ -s interrupted.png ]; then
  echo "ok: status 130, the end shot written"
else
  fail "Ctrl+C: status $status, end shot $(ls interrupted.png 2>&1) $(cat interrupt.out)"
fi

echo "--- a /p handle that is not a window"
timeout 30 wine "$(saver spinsong)" /p 12345 >bad.out 2>bad.err
status=$?
if [ $status = 1 ] && grep -q "is not a window" bad.err; then
  echo "ok: $(tr -d '\r' <bad.err), status 1"
else
  fail "bad /p handle: status $status, $(cat bad.err)"
fi

[ $failures = 0 ] && echo "PASS" || { echo "$failures failed"; exit 1; }
