#!/usr/bin/env bash
# Trips load benchmark: one generated office, then wrk against the last full week's trip page
# (with meta, 25 a page) and the week's trip report, and the time of recalculating that week
# after its stored rates were made stale (every trip of the week repriced, one transaction).
#   bench/service/trips_load.sh [build-dir]
# BENCH_TRIPS (default 1000000), BENCH_DAYS (the days they spread over, default 1825),
# BENCH_TRUCKS (300), BENCH_DURATION (10s), BENCH_CONNECTIONS (64). SQLite only: the stale
# rates are written with Python's sqlite3 module.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
duration="${BENCH_DURATION:-10s}"
connections="${BENCH_CONNECTIONS:-64}"
command -v wrk >/dev/null || { echo "needs wrk: apt-get install wrk" >&2; exit 2; }

work="$(mktemp -d /tmp/fleet-trips-bench.XXXXXX)"
. "$root/bench/service/bench_common.sh"
db="$work/fleet.db"
password="$(head -c 12 /dev/urandom | base64 | tr -d '/+=')"

start=$(date +%s)
"$build/bench/fleet-bench-data" --database "sqlite:$db" --users 1 \
  --trips "${BENCH_TRIPS:-1000000}" --days "${BENCH_DAYS:-1825}" --trucks "${BENCH_TRUCKS:-300}"
echo "generated in $(( $(date +%s) - start )) s"
port="$(free_port)"
FLEET_ADMIN_EMAIL=bench@brenmoor.bench FLEET_ADMIN_PASSWORD="$password" \
  "$build/server/fleet-service" --listen "127.0.0.1:$port" --database "sqlite:$db" \
  ${BENCH_WORKERS:+--workers "$BENCH_WORKERS"} 2>"$work/service.log" &
service_pid=$!
token="$(sign_in "$port" "$password")"

# The last full ISO week.
read -r monday sunday < <(python3 -c '
import datetime
t = datetime.date.today(); m = t - datetime.timedelta(days=t.weekday() + 7)
print(m, m + datetime.timedelta(days=6))')
week_trips="$(curl -sf "http://127.0.0.1:$port/api/v1/trips?start_date=$monday&end_date=$sunday&per_page=1" \
  -H "Authorization: Bearer $token" | python3 -c 'import json,sys;print(json.load(sys.stdin)["data"]["total"])')"
echo "week $monday..$sunday: $week_trips trips"

for target in "trips?start_date=$monday&end_date=$sunday&per_page=25" \
              "trips/reports?start_date=$monday&end_date=$sunday"; do
  wrk -t2 -c"$connections" -d"$duration" --latency -H "Authorization: Bearer $token" \
    "http://127.0.0.1:$port/api/v1/$target" > "$work/wrk.txt"
  echo "GET /$target, $connections connections: $(p99 "$work/wrk.txt")"
done

python3 - "$db" "$monday" "$sunday" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE trips SET rate_milli = rate_milli + 1 WHERE trip_date BETWEEN ? AND ?", sys.argv[2:4])
db.commit()
PY
for run in stale again; do
  curl -sf -o "$work/recalc.json" -w "%{time_total}" -X POST \
    "http://127.0.0.1:$port/api/v1/trips/recalculate-rates" -H "Authorization: Bearer $token" \
    -H 'Content-Type: application/json' \
    -d "{\"start_date\":\"$monday\",\"end_date\":\"$sunday\"}" > "$work/time.txt"
  echo "recalculate week ($run): $(cat "$work/time.txt") s, $(python3 -c 'import json,sys;print(json.load(open(sys.argv[1]))["data"]["updated_count"])' "$work/recalc.json") updated"
done
