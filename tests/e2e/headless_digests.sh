#!/usr/bin/env bash
# Headless runs of the three programs (keys, -s, -m, -i, the help screen, a
# clock near midnight) give the same trace, screenshots, sound, output and
# status as when these digests were taken: a change of layout or speed must
# not change what the programs do. A change that means to alter an output
# takes new digests from its own build, with the reason in its commit.
set -u
build="$(cd "${1:?usage: headless_digests.sh BUILD_DIR}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# program | settings (a comma stands for a blank inside a value) | arguments | digest
runs='spinsong|SPIN_KEYS=10=x SPIN_SHOTS=9=a.png,end=b.png SPIN_UNTIL=12||a4e1a2773b84713d
spinsong|SPIN_KEYS=8=x SPIN_WAV=s.wav SPIN_SHOTS=7=a.png|-i -m|bc8673af51c2ee03
spinsong|SPIN_KEYS=6=x SPIN_SHOTS=5=a.png,end=b.png|-s|67cdf5c0e1d91401
spinsong|SPIN_KEYS=1=x SPIN_SHOTS=0.5=a.png,end=b.png|?|24215ba44d931776
spinpace|SPIN_CLOCK=86395+0.01 SPIN_UNTIL=30 SPIN_KEYS=25=x SPIN_SHOTS=20=a.png,end=b.png||e9aa59b39fc4aa0d
spinpace|SPIN_KEYS=3=x SPIN_SHOTS=2=a.png|-s -i|d50ebdedc85af87c
spinkeys|SPIN_KEYS=9=4,9.3=s,9.6=s,10=z,10.5=d,11=h,11.5=f,12=q,12.5=a,13=x,14=esc SPIN_SHOTS=13.5=a.png,end=b.png||f838acb777c55715
spinkeys|SPIN_KEYS=1=0,2=g,3=esc SPIN_SHOTS=2.5=a.png|-s -i|1c6f9512c66f0701
spinkeys|SPIN_KEYS=1=q SPIN_SHOTS=0.5=a.png|?|67262e67680e0098
spinsong|SPIN_CLOCK=43200+0.06 SPIN_UNTIL=100 SPIN_KEYS=90=x SPIN_SHOTS=80=a.png|-i|5699d7d3fc9fc647
spinpace|SPIN_KEYS=1=x SPIN_SHOTS=end=b.png|?|34720cddfb45b803
spinsong|SPIN_CLOCK=86390+0.005 SPIN_KEYS=12=x SPIN_WAV=s.wav SPIN_SHOTS=11=a.png|-i -m -s|a3d872b29d6e6ce0
spinsong|SPIN_KEYS=5=x SPIN_WAV=s.wav|-m|3f4c8d27e7572145'

n=0
while IFS='|' read -r program settings arguments digest; do
  n=$((n + 1))
  dir="$work/$n"
  mkdir -p "$dir"
  environment=(SPIN_HOST=headless SPIN_TRACE=t.txt)
  for setting in $settings; do environment+=("${setting//,/ }"); done
  # shellcheck disable=SC2086 # the arguments are words
  (cd "$dir" && env -i PATH="$PATH" "${environment[@]}" "$build/$program" $arguments \
    >out.txt 2>err.txt
  echo "status $?" >>out.txt)
  # Every file of the run, in name order, as one stream.
  got=$(cd "$dir" && cat -- * | sha256sum | cut -c1-16)
  if [ "$got" != "$digest" ]; then
    echo "FAIL: run $n ($program $arguments; $settings): digest $got, expected $digest" >&2
    failures=$((failures + 1))
  fi
done <<<"$runs"
[ "$failures" -eq 0 ] && echo "all $n runs as before"
exit $((failures > 0))
