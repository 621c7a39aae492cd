#!/usr/bin/env bash
# Reports hub benchmark: one generated office with trips, breakage entries and maintenance
# records, then wrk at BENCH_CONNECTIONS (default 16) against every analysis of the hub over the
# last year and over five years, as the program asks for them (gzip); prints req/s and p99 with
# the machine's load average. Targets: 100 ms p99 over a year, 300 ms over five years.
#   bench/service/hub_load.sh [build-dir]
# BENCH_TRIPS (default 1000000), BENCH_BREAKAGES (300000), BENCH_MAINTENANCE (20000),
# BENCH_DAYS (1825), BENCH_TRUCKS (300), BENCH_DURATION (5s), BENCH_DATABASE, BENCH_PORT,
# BENCH_GENERATE=0 with BENCH_PASSWORD, BENCH_ONLY (a pattern: only the analyses whose path
# matches it; with BENCH_DURATION=65s each run spans a turn of the minute). A quick run: BENCH_TRIPS=20000 BENCH_BREAKAGES=6000
# BENCH_MAINTENANCE=500 BENCH_DURATION=2s.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
duration="${BENCH_DURATION:-5s}"
connections="${BENCH_CONNECTIONS:-16}"
command -v wrk >/dev/null || { echo "needs wrk: apt-get install wrk" >&2; exit 2; }

work="$(mktemp -d /tmp/fleet-hub-bench.XXXXXX)"
. "$root/bench/service/bench_common.sh"
database="${BENCH_DATABASE:-sqlite:$work/fleet.db}"
password="${BENCH_PASSWORD:-$(head -c 12 /dev/urandom | base64 | tr -d '/+=')}"
load() { cut -d' ' -f1-3 /proc/loadavg; }

start_office "$database" "$password" --breakages "${BENCH_BREAKAGES:-300000}" \
  --maintenance "${BENCH_MAINTENANCE:-20000}"
echo "load average before: $(load)"

read -r today year_ago five_years_ago < <(python3 -c '
import datetime
t = datetime.date.today()
print(t, t - datetime.timedelta(days=365), t - datetime.timedelta(days=5 * 365))')
for range in "year:$year_ago" "five years:$five_years_ago"; do
  label="${range%%:*}"
  from="${range#*:}"
  span="start_date=$from&end_date=$today"
  for target in "trips/reports?$span" "reports/breakages/summary?$span" \
    "reports/breakages/fnv/trips?$span" "reports/breakages/fnv/weekly?$span" \
    "reports/breakages/fnv/monthly?$span" "reports/breakages/kt/cumulative?$span" \
    "reports/maintenance/off-road-analysis?$span" "reports/maintenance/breakdown-tat?$span" \
    "reports/maintenance/monthly-summary?$span" "reports/maintenance/weekly-summary?$span"; do
    [[ "$target" =~ ${BENCH_ONLY:-.} ]] || continue
    first="$(curl -sf -o /dev/null -w '%{time_total}' -H 'Accept-Encoding: gzip' \
      -H "Authorization: Bearer $token" "$api/$target")"
    wrk -t2 -c"$connections" -d"$duration" --latency -H "Authorization: Bearer $token" \
      -H 'Accept-Encoding: gzip' "$api/$target" > "$work/wrk.txt"
    echo "$label GET /${target%%\?*}: first $(python3 -c "print(f'{float(\"$first\")*1000:.0f} ms')"), then $(p99 "$work/wrk.txt")  load $(load)"
  done
done
