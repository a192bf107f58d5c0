#!/usr/bin/env bash
# Times whole jobs of kelvoran-batch next to sox doing the nearest job, on a 10-minute
# and a 1-hour 48 kHz 16-bit stereo WAVE file, and writes bench/RESULTS.md.
#
#   bench/compare.sh            (BUILD_DIR, WORK_DIR and REPEAT may be set)
#
# Each figure is the best wall time of REPEAT runs (default 3), the input warm in
# the page cache. Peak memory is the largest resident set of those runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${BUILD_DIR:-build/bench-release}
work=${WORK_DIR:-/tmp/kelvoran-compare}
repeat=${REPEAT:-3}

missing=()
command -v sox >/dev/null || missing+=(sox)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVORAN_GUI=OFF >/dev/null
flock /tmp/kelvoran-build.lock cmake --build "$build" --target kelvoran-batch -j2 >/dev/null
# Quiet: the notices of every wave would only be timed along.
job=("$build/kelvoran-batch" -q)

mkdir -p "$work"
declare -A minutes=([10min]=10 [1h]=60)
for name in 10min 1h; do
  file="$work/in-$name.wav"
  if [ ! -s "$file" ]; then
    # Two different tones, well below full scale so that doubling does not clip.
    sox -n -r 48000 -b 16 -c 2 "$file" synth $((minutes[$name] * 60)) sine 440 sine 661 vol 0.4
  fi
done

# Runs the command REPEAT times; sets best_s (seconds) and peak_kb.
measure() {
  best_s=""
  peak_kb=0
  local i stats elapsed rss
  for ((i = 0; i < repeat; i++)); do
    stats=$(mktemp)
    /usr/bin/time -f "%e %M" -o "$stats" "$@" >/dev/null
    read -r elapsed rss <"$stats"
    rm -f "$stats"
    if [ -z "$best_s" ] || awk -v a="$elapsed" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then
      best_s=$elapsed
    fi
    if [ "$rss" -gt "$peak_kb" ]; then
      peak_kb=$rss
    fi
  done
}

results="$root/bench/RESULTS.md"
table=$(mktemp)
out="$work/out.wav"

jobs=(
  "load|none|-t s32 /dev/null"
  "load and save|save|OUT"
  "half and save|half|OUT rate -q 24000"
  "resample 160/147 and save|resample 160 147 --rate|OUT rate -q 44100"
  "amplify and save|amplify|OUT vol 2"
)

for name in 10min 1h; do
  in="$work/in-$name.wav"
  cat "$in" >/dev/null # into the page cache
  for entry in "${jobs[@]}"; do
    IFS='|' read -r title operation sox_args <<<"$entry"
    if [ "$operation" = none ]; then
      measure "${job[@]}" "$in"
    elif [ "$operation" = save ]; then
      measure "${job[@]}" "$in" -o "$out"
    else
      # shellcheck disable=SC2086
      measure "${job[@]}" "$in" -o "$out" $operation
    fi
    ours_s=$best_s ours_kb=$peak_kb
    # shellcheck disable=SC2086
    measure sox "$in" ${sox_args/OUT/$out}
    sox_s=$best_s sox_kb=$peak_kb
    ratio=$(awk -v a="$sox_s" -v b="$ours_s" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    met=$(awk -v r="$ratio" 'BEGIN { print (r >= 2 ? "yes" : "no") }')
    printf '| %s | %s | %s s | %s s | %sx | %s | %d MB | %d MB |\n' "$name" "$title" "$ours_s" "$sox_s" \
      "$ratio" "$met" $((ours_kb / 1024)) $((sox_kb / 1024)) >>"$table"
    echo "$name / $title: kelvoran-batch $ours_s s, sox $sox_s s, ratio ${ratio}x" >&2
    if [ "$name" = 1h ] && [ "$operation" = none ]; then
      load_kb=$ours_kb
    fi
  done
done
rm -f "$out"

# The samples of the 1-hour file as 32-bit integers.
frames=$(soxi -s "$work/in-1h.wav")
samples_mb=$(awk -v f="$frames" 'BEGIN { printf "%.1f", f * 2 * 4 / 1048576 }')
load_mb=$(awk -v k="$load_kb" 'BEGIN { printf "%.1f", k / 1024 }')
memory_ratio=$(awk -v l="$load_mb" -v s="$samples_mb" 'BEGIN { printf "%.3f", l / s }')
memory_met=$(awk -v r="$memory_ratio" 'BEGIN { print (r <= 1.25 ? "yes" : "no") }')

{
  echo "# Whole jobs against sox"
  echo
  echo "Written by bench/compare.sh on $(date -u +%Y-%m-%d) ($(nproc) cores, $(uname -m)); sox $(sox --version | sed 's/.*SoX v//')."
  echo "Input: 48 kHz 16-bit stereo WAVE files of 10 minutes and 1 hour. Each time is the best wall"
  echo "time of $repeat runs with the input in the page cache; memory is the peak resident set."
  echo "The ratio is sox's time over ours; the target is at least 2x for every job."
  echo
  echo "The nearest sox job: load = \`sox in.wav -t s32 /dev/null\`, load and save = \`sox in.wav out.wav\`,"
  echo "half = \`rate -q 24000\`, resample 160/147 = \`rate -q 44100\`, amplify = \`vol 2\`."
  echo
  echo "| file | job | kelvoran-batch | sox | ratio | 2x met | kelvoran-batch memory | sox memory |"
  echo "| --- | --- | --- | --- | --- | --- | --- | --- |"
  cat "$table"
  echo
  echo "Peak memory with the 1-hour file open (load): $load_mb MB; its samples as 32-bit integers:"
  echo "$samples_mb MB; ratio $memory_ratio (target at most 1.25): met: $memory_met."
} >"$results"
rm -f "$table"
cat "$results"
