#!/usr/bin/env bash
# Profitability benchmark: a generated year of trips, then the first build of the analysis over
# the last 365 days (every week read through the income report's week) and wrk against the kept
# answer. The machine's load average is printed with each figure.
#   bench/service/profitability_load.sh [build-dir]
# BENCH_TRIPS (default 200000), BENCH_DAYS (365), BENCH_TRUCKS (300), BENCH_DURATION (10s),
# BENCH_CONNECTIONS (16), BENCH_DATABASE (an empty database URL; default a fresh SQLite file),
# BENCH_PORT, BENCH_GENERATE=0 with BENCH_PASSWORD (measure a database generated before).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
duration="${BENCH_DURATION:-10s}"
connections="${BENCH_CONNECTIONS:-16}"
export BENCH_TRIPS="${BENCH_TRIPS:-200000}" BENCH_DAYS="${BENCH_DAYS:-365}"
command -v wrk >/dev/null || { echo "needs wrk: apt-get install wrk" >&2; exit 2; }
work="$(mktemp -d /tmp/fleet-profit-bench.XXXXXX)"
. "$root/bench/service/bench_common.sh"
serve_office

target="reports/profitability"
first="$(curl -sf -o "$work/answer.json" -w '%{time_total}' "$api/$target" -H "Authorization: Bearer $token")"
python3 - "$work/answer.json" "$first" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))["data"]
print(f"first build: {float(sys.argv[2])*1000:.0f} ms for {d['summary']['trip_count']} trips,"
      f" {len(d['by_truck_month'])} truck-months, {len(d['losing_trucks'])} losing trucks")
PY
for encoding in identity gzip; do
  wrk -t2 -c"$connections" -d"$duration" --latency -H "Authorization: Bearer $token" \
    -H "Accept-Encoding: $encoding" "$api/$target" > "$work/wrk.txt"
  echo "GET /$target ($encoding), $connections connections: $(p99 "$work/wrk.txt")  load $(load)"
done
