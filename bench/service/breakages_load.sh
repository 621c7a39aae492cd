#!/usr/bin/env bash
# Breakages load benchmark: one generated office with trips and breakage entries, then wrk at
# BENCH_CONNECTIONS (default 16) against the last full week's entry rows, the last full month's
# breakage report, and the F&V cumulative analytics over the last year; prints req/s and p99.
# Every call is measured as the program asks for it (Accept-Encoding: gzip: kept answers of 8 KiB
# and more go compressed); the week's entry rows also without it, the plain figure.
#   bench/service/breakages_load.sh [build-dir]
# BENCH_TRIPS (default 1000000), BENCH_BREAKAGES (300000), BENCH_DAYS (1825), BENCH_TRUCKS (300),
# BENCH_DURATION (10s), BENCH_DATABASE (a database URL of an empty database; default a fresh
# SQLite file), BENCH_PORT (default a free one), BENCH_GENERATE=0 (measure a database generated
# before; give every run the same BENCH_PASSWORD, the bench superadmin's, created by the first).
# A quick run: BENCH_TRIPS=20000 BENCH_BREAKAGES=6000 BENCH_DURATION=3s.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
duration="${BENCH_DURATION:-10s}"
connections="${BENCH_CONNECTIONS:-16}"
command -v wrk >/dev/null || { echo "needs wrk: apt-get install wrk" >&2; exit 2; }

work="$(mktemp -d /tmp/fleet-breakages-bench.XXXXXX)"
. "$root/bench/service/bench_common.sh"
database="${BENCH_DATABASE:-sqlite:$work/fleet.db}"
password="${BENCH_PASSWORD:-$(head -c 12 /dev/urandom | base64 | tr -d '/+=')}"
load() { cut -d' ' -f1-3 /proc/loadavg; }

if [ "${BENCH_GENERATE:-1}" = 1 ]; then
  start=$(date +%s)
  "$build/bench/fleet-bench-data" --database "$database" --users 1 \
    --trips "${BENCH_TRIPS:-1000000}" --days "${BENCH_DAYS:-1825}" --trucks "${BENCH_TRUCKS:-300}" \
    --breakages "${BENCH_BREAKAGES:-300000}"
  echo "generated in $(( $(date +%s) - start )) s"
fi
# The generator commits one large transaction: fold its log into the file first, as a running
# office's database would be, so reads do not walk a log of hundreds of megabytes.
case "$database" in
  sqlite:*) python3 -c 'import sqlite3,sys; sqlite3.connect(sys.argv[1]).execute("PRAGMA wal_checkpoint(TRUNCATE)")' "${database#sqlite:}" ;;
esac
port="${BENCH_PORT:-$(free_port)}"
FLEET_ADMIN_EMAIL=bench@brenmoor.bench FLEET_ADMIN_PASSWORD="$password" \
  "$build/server/fleet-service" --listen "127.0.0.1:$port" --database "$database" \
  ${BENCH_WORKERS:+--workers "$BENCH_WORKERS"} 2>"$work/service.log" &
service_pid=$!
api="http://127.0.0.1:$port/api/v1"
token="$(sign_in "$port" "$password")"
echo "load average before: $(load)"

# The last full ISO week, the last full month, and the year up to today.
read -r week year month month_year year_ago today < <(python3 -c '
import datetime
t = datetime.date.today(); m = t - datetime.timedelta(days=t.weekday() + 7)
iso = m.isocalendar(); last = t.replace(day=1) - datetime.timedelta(days=1)
print(iso[1], iso[0], last.month, last.year, t - datetime.timedelta(days=365), t)')
rows="$(curl -sf "$api/breakages/weekly?week=$week&year=$year" \
  -H "Authorization: Bearer $token" | python3 -c 'import json,sys;d=json.load(sys.stdin)["data"]["trips"];print(len(d), sum(1 for r in d if r["breakage"]))')"
echo "week $week of $year: entry rows, with an entry: $rows"

gzip_header='Accept-Encoding: gzip'
for run in "breakages/weekly?week=$week&year=$year|plain" \
           "breakages/weekly?week=$week&year=$year|gzip" \
           "reports/breakages/monthly-report?month=$month&year=$month_year|gzip" \
           "reports/breakages/fnv/cumulative?start_date=$year_ago&end_date=$today|gzip"; do
  target="${run%|*}"
  encoding="${run#*|}"
  accept=()
  [ "$encoding" = gzip ] && accept=(-H "$gzip_header")
  read -r single size < <(curl -sf -o /dev/null -w '%{time_total} %{size_download}\n' \
    "${accept[@]}" "$api/$target" -H "Authorization: Bearer $token")
  echo "GET /$target ($encoding, $size bytes), one request alone: $single s  load $(load)"
  # Answers slower than wrk's default 2 s would be dropped from the figures: they are kept.
  wrk -t2 -c"$connections" -d"$duration" --timeout 10s --latency -H "Authorization: Bearer $token" \
    "${accept[@]}" "$api/$target" > "$work/wrk.txt"
  echo "GET /$target ($encoding), $connections connections: $(p99 "$work/wrk.txt")  load $(load)"
done
