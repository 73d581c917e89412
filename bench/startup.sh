#!/usr/bin/env bash
# Start-up of the real program: the headless host draws the menu's first frame through EGL (the
# screenshot makes it draw) and ends. Each run is traced for its file opens only (strace with a
# seccomp filter, so the other calls run untraced), which gives, from the program's execve:
#   - to the screenshot: the first menu frame drawn, read back and PNG-encoded (the encoder opens the
#     file once the picture is encoded): an upper bound of the time to the first drawn frame;
#   - to exit: everything, the teardown included.
# It also counts the files the run opens under the assets folder. Prints each run and the medians.
# Then the same runs without a screenshot (the null backend, no GL driver loaded): their exit,
# the first frame and the teardown included, bounds what the game itself spends before its first
# frame, apart from the driver's start and first draw.
#
#   bench/startup.sh [SKYRAID] [RUNS]
#
# SKYRAID defaults to build/release/host/desktop/skyraid, RUNS to 7.
set -euo pipefail
cd "$(dirname "$0")/.."

skyraid=${1:-build/release/host/desktop/skyraid}
runs=${2:-7}
if [ ! -x "$skyraid" ]; then
  echo "startup: no skyraid at $skyraid (build it, or name it as the first argument)" >&2
  exit 2
fi
if ! command -v strace >/dev/null; then
  echo "startup: needs strace (scripts/setup installs it)" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# series NAME [FLAGS...]: the runs of one kind, then their medians.
series() {
  local name=$1
  shift
  echo "== $name =="
  printf '%4s %14s %10s %12s\n' run "to frame ms" "to exit ms" "asset opens"
  for run in $(seq 1 "$runs"); do
    trace="$work/trace.$name.$run"
    strace -f --seccomp-bpf -ttt -e trace=execve,openat,exit_group -o "$trace" \
      "$skyraid" --headless --frames 1 --mute "$@" --data-dir "$work/data.$name.$run" \
      >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
    awk -v png="$work/menu.png" -v run="$run" '
      $3 ~ /^execve\(/ && !start { start = $2 }
      $3 ~ /^openat\(/ && index($0, "\"" png "\"") && !frame { frame = $2 }
      $3 ~ /^openat\(/ && /\/assets\// && !/ENOENT/ { assets++ }
      { last = $2 }
      END { printf "%4d %14s %10.1f %12d\n", run, frame ? sprintf("%.1f", (frame - start) * 1e3) : "-",
                   (last - start) * 1e3, assets }
    ' "$trace"
  done | tee "$work/runs.$name"
  printf 'median %9s %10.1f\n' "$(awk '{ print $2 }' "$work/runs.$name" | median)" \
    "$(awk '{ print $3 }' "$work/runs.$name" | median)"
}

series egl --screenshot "$work/menu.png"
series null
