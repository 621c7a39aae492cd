#!/usr/bin/env bash
# Cold start of brenmoor to the first drawn sign-in card, and its resident memory at that moment,
# against a minimal Qt Widgets window on the same machine in the same run.
#
#   bench/startup/run.sh <brenmoor> <minimal-window> [runs]
#
# Each start gets an empty data folder (so the program lands on the sign-in card) and the same
# display: Xvfb when xvfb-run is there and no display is set, else QT_QPA_PLATFORM as given
# (default offscreen). Prints medians and the ratios brenmoor / minimal.
set -euo pipefail

program="${1:?path to brenmoor}"
minimal="${2:?path to the minimal window program}"
runs="${3:-15}"

if [ -z "${BENCH_UNDER_DISPLAY:-}" ] && [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  BENCH_UNDER_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
if [ -z "${DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export BRENMOOR_BENCH_EXIT_ON_FIRST_PAINT=1
# Nothing listens here; the sign-in card needs no service to be drawn.
export BRENMOOR_SERVICE_URL="http://127.0.0.1:9/api/v1"

# One start: prints "<milliseconds> <rss_kb>".
measure() {
  local binary="$1" data="$work/data-$RANDOM$RANDOM"
  mkdir -p "$data"
  local start end line
  start=$(date +%s%N)
  line=$(XDG_DATA_HOME="$data" XDG_RUNTIME_DIR="$work" "$binary" 2>/dev/null | grep '^first-paint' || true)
  end=$(date +%s%N)
  rm -rf "$data"
  if [ -z "$line" ]; then
    echo "no first paint reported by $binary" >&2
    exit 1
  fi
  echo "$(( (end - start) / 1000000 )) ${line##*rss_kb=}"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Warm the disk cache for both so that only the programs' own work is compared.
measure "$program" >/dev/null
measure "$minimal" >/dev/null

: >"$work/program"
: >"$work/minimal"
for _ in $(seq "$runs"); do
  measure "$program" >>"$work/program"
  measure "$minimal" >>"$work/minimal"
done

p_ms=$(cut -d' ' -f1 "$work/program" | median)
m_ms=$(cut -d' ' -f1 "$work/minimal" | median)
p_kb=$(cut -d' ' -f2 "$work/program" | median)
m_kb=$(cut -d' ' -f2 "$work/minimal" | median)

echo "start-up to first paint, median of $runs runs (platform: ${QT_QPA_PLATFORM:-xcb under Xvfb})"
printf '  %-16s %8s ms %10s KiB resident\n' brenmoor "$p_ms" "$p_kb" minimal "$m_ms" "$m_kb"
awk -v a="$p_ms" -v b="$m_ms" -v c="$p_kb" -v d="$m_kb" \
  'BEGIN { printf "  ratio            %8.2f x  %9.2f x\n", a / b, c / d }'
