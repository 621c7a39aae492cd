#!/usr/bin/env bash
# Breakages load benchmark: one generated office with trips and breakage entries, then wrk at
# BENCH_CONNECTIONS (default 16) against the last full week's entry rows, the last full month's
# breakage report, and the F&V cumulative analytics over the last year; prints req/s and p99.
#   bench/service/breakages_load.sh [build-dir]
# BENCH_TRIPS (default 1000000), BENCH_BREAKAGES (300000), BENCH_DAYS (1825), BENCH_TRUCKS (300),
# BENCH_DURATION (10s), BENCH_DATABASE (a database URL; default a fresh SQLite file). A quick
# run: BENCH_TRIPS=20000 BENCH_BREAKAGES=6000 BENCH_DURATION=3s.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
duration="${BENCH_DURATION:-10s}"
connections="${BENCH_CONNECTIONS:-16}"
command -v wrk >/dev/null || { echo "needs wrk: apt-get install wrk" >&2; exit 2; }

work="$(mktemp -d /tmp/fleet-breakages-bench.XXXXXX)"
. "$root/bench/service/bench_common.sh"
database="${BENCH_DATABASE:-sqlite:$work/fleet.db}"
password="$(head -c 12 /dev/urandom | base64 | tr -d '/+=')"

start=$(date +%s)
"$build/bench/fleet-bench-data" --database "$database" --users 1 \
  --trips "${BENCH_TRIPS:-1000000}" --days "${BENCH_DAYS:-1825}" --trucks "${BENCH_TRUCKS:-300}" \
  --breakages "${BENCH_BREAKAGES:-300000}"
echo "generated in $(( $(date +%s) - start )) s"
# The generator commits one large transaction: fold its log into the file first, as a running
# office's database would be, so reads do not walk a log of hundreds of megabytes.
case "$database" in
  sqlite:*) python3 -c 'import sqlite3,sys; sqlite3.connect(sys.argv[1]).execute("PRAGMA wal_checkpoint(TRUNCATE)")' "${database#sqlite:}" ;;
esac
port="$(free_port)"
FLEET_ADMIN_EMAIL=bench@brenmoor.bench FLEET_ADMIN_PASSWORD="$password" \
  "$build/server/fleet-service" --listen "127.0.0.1:$port" --database "$database" \
  ${BENCH_WORKERS:+--workers "$BENCH_WORKERS"} 2>"$work/service.log" &
service_pid=$!
token="$(sign_in "$port" "$password")"

# The last full ISO week, the last full month, and the year up to today.
read -r week year month month_year year_ago today < <(python3 -c '
import datetime
t = datetime.date.today(); m = t - datetime.timedelta(days=t.weekday() + 7)
iso = m.isocalendar(); last = t.replace(day=1) - datetime.timedelta(days=1)
print(iso[1], iso[0], last.month, last.year, t - datetime.timedelta(days=365), t)')
rows="$(curl -sf "http://127.0.0.1:$port/api/v1/breakages/weekly?week=$week&year=$year" \
  -H "Authorization: Bearer $token" | python3 -c 'import json,sys;d=json.load(sys.stdin)["data"]["trips"];print(len(d), sum(1 for r in d if r["breakage"]))')"
echo "week $week of $year: entry rows, with an entry: $rows"

for target in "breakages/weekly?week=$week&year=$year" \
              "reports/breakages/monthly-report?month=$month&year=$month_year" \
              "reports/breakages/fnv/cumulative?start_date=$year_ago&end_date=$today"; do
  single="$(curl -sf -o /dev/null -w "%{time_total}" "http://127.0.0.1:$port/api/v1/$target" -H "Authorization: Bearer $token")"
  echo "GET /$target, one request alone: $single s"
  # Answers slower than wrk's default 2 s would be dropped from the figures: they are kept.
  wrk -t2 -c"$connections" -d"$duration" --timeout 10s --latency -H "Authorization: Bearer $token" \
    "http://127.0.0.1:$port/api/v1/$target" > "$work/wrk.txt"
  echo "GET /$target, $connections connections: $(p99 "$work/wrk.txt")"
done
