#!/usr/bin/env bash
# Soak of the drawn headless host: the pilot flies level 1 for many frames through EGL (the screenshot
# makes the run draw every frame), and the script prints the resident memory as it goes and the peak.
# Frames that pile up in the driver show as a peak that grows with the frame count.
#
#   bench/soak_render.sh [SKYRAID] [FRAMES] [LIMIT_MB]
#
# SKYRAID defaults to build/release/host/desktop/skyraid, FRAMES to 30000, LIMIT_MB to 300; the script
# fails when the peak is above LIMIT_MB.
set -euo pipefail
cd "$(dirname "$0")/.."

skyraid=${1:-build/release/host/desktop/skyraid}
frames=${2:-30000}
limit_mb=${3:-300}
if [ ! -x "$skyraid" ]; then
  echo "soak_render: no skyraid at $skyraid (build it, or name it as the first argument)" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The game fills the log; only its last lines are kept for a failure.
"$skyraid" --headless --scene battle:1 --autoplay --seed 1 --frames "$frames" \
  --screenshot "$work/last.png" --data-dir "$work/data" --report "$work/report.json" >"$work/log" 2>&1 &
pid=$!

kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status" 2>/dev/null || true; }

# VmHWM is the kernel's own high-water mark, so the last reading before exit holds the peak up to
# the last half second.
peak_kb=0
start=$SECONDS
next_print=0
while kill -0 "$pid" 2>/dev/null; do
  hwm=$(kb VmHWM)
  if [ -n "$hwm" ]; then
    peak_kb=$hwm
    if [ $((SECONDS - start)) -ge "$next_print" ]; then
      printf 'soak_render: %4ds  rss %6d MB  peak %6d MB\n' $((SECONDS - start)) $(($(kb VmRSS) / 1024)) \
        $((hwm / 1024))
      next_print=$((next_print + 10))
    fi
  fi
  sleep 0.5
done
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
  echo "soak_render: skyraid exited with $status; its last lines:" >&2
  tail -n 20 "$work/log" >&2
  exit 1
fi

ran=$(sed -n 's/.*"frames": *\([0-9]*\).*/\1/p' "$work/report.json" | head -n 1)
peak_mb=$((peak_kb / 1024))
echo "soak_render: ${ran:-?} frames drawn in $((SECONDS - start)) s, peak RSS $peak_mb MB (limit $limit_mb MB)"
if [ "$peak_mb" -gt "$limit_mb" ]; then
  echo "soak_render: the peak is above the limit" >&2
  exit 1
fi
