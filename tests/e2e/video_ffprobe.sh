#!/usr/bin/env bash
# Recording the show with SPIN_VIDEO, checked from outside with FFmpeg's
# own tools: the streams, length, rate, size and aspect of each kind of
# file; GIF and APNG frames against the screenshots of the same moments;
# the pitch of the first note in the mp4's sound against the WAV's; the
# same GIF twice; bad settings refused before the show; and a recording
# on the terminal host. Under the sanitizers the slow encoders are left out.
set -u
build="${1:?usage: video_ffprobe.sh BUILD_DIR}"
build="$(cd "$build" && pwd)"
for tool in ffprobe ffmpeg sox compare; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "FAIL: $tool is not installed (tools/test.sh installs it)"
    exit 1
  }
done
sanitized="${SPIN_SANITIZE:-0}"
work="$(mktemp -d)"
socket="spin-video-$$"
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmx kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
headless() { env SPIN_HOST=headless "$@" >/dev/null 2>err || fail "status $? of $*: $(cat err)"; }
probe() {  # FILE ENTRIES: one value per line, streams in order
  ffprobe -v error -show_entries "$2" -of default=noprint_wrappers=1:nokey=1 "$1"
}
near() {  # VALUE EXPECTED TOLERANCE
  awk -v v="$1" -v e="$2" -v t="$3" 'BEGIN { d = v - e; exit !(d <= t && -d <= t) }'
}

# Three seconds of spinsong with its melody, ending at SPIN_UNTIL: frames at
# 0, 1/fps, ..., 3 s, so 3 s and one frame.
kinds="mp4 webm mkv gif"
[ "$sanitized" = 1 ] || kinds="$kinds apng"
for kind in $kinds; do
  headless SPIN_UNTIL=3 SPIN_VIDEO="show.$kind" "$build/spinsong" -i -m
  case $kind in
    mp4) streams="h264 aac" fps=30 ;;
    webm | mkv) streams="vp9 opus" fps=30 ;;
    gif) streams="gif" fps=25 ;;
    apng) streams="apng" fps=30 ;;
  esac
  got="$(probe "show.$kind" stream=codec_name | tr '\n' ' ')"
  [ "$got" = "$streams " ] || fail "$kind streams '$got', expected '$streams'"
  size="$(probe "show.$kind" stream=width,height,display_aspect_ratio | head -n 3 | tr '\n' ' ')"
  [ "$size" = "640 480 4:3 " ] || fail "$kind size and aspect '$size'"
  frames="$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames \
    -of default=noprint_wrappers=1:nokey=1 "show.$kind")"
  [ "$frames" = $((3 * fps + 1)) ] || fail "$kind has $frames frames, expected $((3 * fps + 1))"
  if [ "$kind" != apng ]; then  # APNG keeps no rate or length ffprobe reads
    rate="$(probe "show.$kind" stream=r_frame_rate | head -n 1)"
    [ "$rate" = "$fps/1" ] || fail "$kind frame rate $rate, expected $fps/1"
    length="$(probe "show.$kind" format=duration)"
    near "$length" "$(awk -v f="$fps" 'BEGIN { print 3 + 1 / f }')" \
      "$(awk -v f="$fps" 'BEGIN { print 1 / f }')" ||
      fail "$kind lasts $length s, expected 3 s and one frame"
  fi
done

# The 640 x 350 mode keeps its rows where the file has a pixel aspect and is
# stretched where it has none; scale 2 doubles the pixels.
headless SPIN_UNTIL=1 SPIN_VIDEO=paged.mp4 "$build/spinpace" -s -i
headless SPIN_UNTIL=1 SPIN_VIDEO=paged.gif "$build/spinpace" -s -i
got="$(probe paged.mp4 stream=width,height,sample_aspect_ratio,display_aspect_ratio | head -n 4 |
  tr '\n' ' ')"
[ "$got" = "640 350 35:48 4:3 " ] || fail "640 x 350 mp4: $got"
got="$(probe paged.gif stream=width,height,display_aspect_ratio | tr '\n' ' ')"
[ "$got" = "640 480 4:3 " ] || fail "640 x 350 GIF: $got"
if [ "$sanitized" != 1 ]; then
  headless SPIN_UNTIL=1 SPIN_VIDEO_SCALE=2 SPIN_VIDEO=big.webm "$build/spinsong" -i
  got="$(probe big.webm stream=width,height,display_aspect_ratio | head -n 3 | tr '\n' ' ')"
  [ "$got" = "1280 960 4:3 " ] || fail "scale 2: $got"
fi

# A decoded frame is the screenshot of its moment, pixel for pixel: in the
# intro (1 s), in the show (4.4 s) and the exit screen, stretched to 4:3.
frame_is_shot() {  # FILE FRAME PNG
  ffmpeg -v error -y -i "$1" -vf "select=eq(n\,$2)" -frames:v 1 decoded.png &&
    [ "$(compare -metric AE "$3" decoded.png null: 2>&1)" = 0 ]
}
headless SPIN_KEYS="4.6=x" SPIN_SHOTS="1=intro.png 4.4=show.png end=end.png" \
  SPIN_VIDEO=moments.gif "$build/spinsong"
frame_is_shot moments.gif 25 intro.png || fail "GIF frame 25 is not the shot at 1 s"
frame_is_shot moments.gif 110 show.png || fail "GIF frame 110 is not the shot at 4.4 s"
last=$(($(ffprobe -v error -count_frames -show_entries stream=nb_read_frames \
  -of default=noprint_wrappers=1:nokey=1 moments.gif) - 1))
convert end.png -sample '640x480!' end480.png
frame_is_shot moments.gif "$last" end480.png || fail "the last GIF frame is not the exit screen"
if [ "$sanitized" != 1 ]; then
  headless SPIN_UNTIL=4.5 SPIN_SHOTS="4.4=show.png" SPIN_VIDEO=moments.apng "$build/spinsong"
  frame_is_shot moments.apng 132 show.png || fail "APNG frame 132 is not the shot at 4.4 s"
fi

# With a later start the first frame is the moment it names.
headless SPIN_UNTIL=3 SPIN_VIDEO_START=2 SPIN_SHOTS="2.4=later.png" SPIN_VIDEO=later.gif \
  "$build/spinsong" -i
frame_is_shot later.gif 10 later.png || fail "frame 10 from 2 s on is not the shot at 2.4 s"
frames="$(ffprobe -v error -count_frames -show_entries stream=nb_read_frames \
  -of default=noprint_wrappers=1:nokey=1 later.gif)"
[ "$frames" = 26 ] || fail "from 2 s to 3 s at 25 fps: $frames frames, expected 26"

# The same settings twice: the same GIF, byte for byte.
headless SPIN_KEYS="2=x" SPIN_VIDEO=again.gif "$build/spinsong" -i -m
headless SPIN_KEYS="2=x" SPIN_VIDEO=again2.gif "$build/spinsong" -i -m
cmp -s again.gif again2.gif || fail "the same settings gave two different GIF files"

# The first note of the melody has the same pitch in the mp4 as in the WAV
# of the same run: rising zero crossings of its first tone, which sounds
# for two frames of 12 ms.
pitch() {  # WAV: Hz of the first tone after the leading silence
  sox "$1" first.wav silence 1 0.0005 1% trim 0 0.022 &&
    sox first.wav -t dat - | awk 'NR > 2 {
      if (seen && last < 0 && $2 >= 0) { if (!n) t0 = $1; t1 = $1; n++ }
      last = $2; seen = 1 }
    END { if (n > 1) printf "%.0f", (n - 1) / (t1 - t0); else print 0 }'
}
headless SPIN_UNTIL=2 SPIN_WAV=song.wav SPIN_VIDEO=song.mp4 "$build/spinsong" -i -m
ffmpeg -v error -y -i song.mp4 -vn -ac 1 -ar 48000 -c:a pcm_s16le track.wav
wav_pitch="$(pitch song.wav)"
mp4_pitch="$(pitch track.wav)"
[ "${wav_pitch:-0}" -gt 0 ] || fail "no first note in the WAV"
near "${mp4_pitch:-0}" "$wav_pitch" "$(awk -v p="$wav_pitch" 'BEGIN { print p * 0.03 }')" ||
  fail "first note at $mp4_pitch Hz in the mp4, $wav_pitch Hz in the WAV"

# Bad settings: one line, status 1, before the show, and no file.
mkdir bad && cd bad || exit 1
while IFS='|' read -r host settings words; do
  # shellcheck disable=SC2086 # a case's settings are words, one a setting
  env SPIN_HOST="$host" $settings "$build/spinsong" -i >out 2>err
  status=$?
  [ "$status" -eq 1 ] || fail "$settings on $host: status $status"
  [ "$(wc -l <err)" -eq 1 ] || fail "$settings on $host: $(wc -l <err) lines: $(cat err)"
  grep -qF -- "$words" err || fail "$settings on $host: '$(cat err)' does not say '$words'"
  [ ! -s out ] || fail "$settings on $host: the show started"
  [ -z "$(find . -mindepth 1 -maxdepth 1 ! -name out ! -name err)" ] || fail "$settings on $host left $(ls)"
done <<'CASES'
headless|SPIN_VIDEO=show.avi|use a file ending in .gif, .apng, .mp4, .webm or .mkv
terminal|SPIN_VIDEO=show.avi|use a file ending in .gif, .apng, .mp4, .webm or .mkv
headless|SPIN_VIDEO=missing/show.mp4|SPIN_VIDEO: cannot create "missing/show.mp4"
terminal|SPIN_VIDEO=missing/show.gif|SPIN_VIDEO: cannot create "missing/show.gif"
headless|SPIN_VIDEO=show.mp4 SPIN_VIDEO_FPS=0|SPIN_VIDEO_FPS: expected a whole number
headless|SPIN_VIDEO=show.mp4 SPIN_VIDEO_FPS=121|from 1 to 120
headless|SPIN_VIDEO=show.gif SPIN_VIDEO_FPS=30|whole hundredths
CASES
cd .. || exit 1

# On the terminal host the recording runs in real time beside the show and
# says at the end how many frames it wrote and dropped.
if command -v tmux >/dev/null 2>&1; then
  tmx new-session -d -s run -x 100 -y 40 \
    "sh -c 'SPIN_HOST=terminal SPIN_SOUND=0 SPIN_VIDEO=\"$work/live.gif\" \
\"$build/spinkeys\" -i 2>\"$work/live.err\"; echo \$? > \"$work/live.status\"; sleep 60'"
  sleep 2
  tmx send-keys -t run Escape
  for _ in $(seq 100); do [ -s live.status ] && break; sleep 0.1; done
  [ "$(cat live.status 2>/dev/null)" = 0 ] || fail "terminal recording: status $(cat live.status)"
  grep -qE '^spinkeys: SPIN_VIDEO: [0-9]+ frames written to ".*live.gif", [0-9]+ dropped$' live.err ||
    fail "terminal recording said: $(cat live.err)"
  frames="$(ffprobe -v error -count_frames -show_entries stream=nb_read_frames \
    -of default=noprint_wrappers=1:nokey=1 live.gif)"
  [ "${frames:-0}" -ge 10 ] || fail "terminal recording has ${frames:-no} frames"
else
  fail "tmux is not installed"
fi

# In a window, a recording ended by SIGTERM is written all the same: the
# encoding thread leaves the signal to the host.
command -v Xvfb >/dev/null 2>&1 || fail "Xvfb is not installed"
for n in $(seq 141 170); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  DISPLAY=":$n" SPIN_SOUND=0 SPIN_VIDEO=window.mp4 "$build/spinsong" -i -m >/dev/null 2>window.err &
  run=$!
  sleep 2
  kill -TERM "$run"
  wait "$run"
  status=$?
  kill "$xvfb"
  [ "$status" = 143 ] || fail "window recording: status $status: $(cat window.err)"
  grep -qE '^spinsong: SPIN_VIDEO: [0-9]+ frames written to "window.mp4", [0-9]+ dropped$' window.err ||
    fail "window recording said: $(cat window.err)"
  frames="$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames \
    -of default=noprint_wrappers=1:nokey=1 window.mp4)"
  [ "${frames:-0}" -ge 20 ] || fail "window recording has ${frames:-no} frames"
  break
done

[ "$failures" -eq 0 ] && echo "video: all checks passed"
[ "$failures" -eq 0 ]
