#!/usr/bin/env bash
# Maintenance and service compliance load benchmark: one generated office (trucks, trips,
# maintenance records and a service a truck), then wrk against the compliance summary, a
# compliance page (plain and filtered), and the maintenance list (first page and a filtered page).
# The first request of each compliance call is timed alone too: that one builds the answer
# (as after every write), the rest are served by register version.
#   bench/service/maintenance_load.sh [build-dir]
# BENCH_TRUCKS (2000), BENCH_RECORDS (200000), BENCH_TRIPS (1000000), BENCH_DAYS (1825),
# BENCH_DURATION (10s), BENCH_CONNECTIONS (16). BENCH_DATABASE: a PostgreSQL url of an empty
# database (e.g. the throwaway cluster of scripts/pg-cluster.sh); SQLite in a temporary file without.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
duration="${BENCH_DURATION:-10s}"
connections="${BENCH_CONNECTIONS:-16}"
command -v wrk >/dev/null || { echo "needs wrk: apt-get install wrk" >&2; exit 2; }

work="$(mktemp -d /tmp/fleet-maintenance-bench.XXXXXX)"
. "$root/bench/service/bench_common.sh"
db_url="${BENCH_DATABASE:-sqlite:$work/fleet.db}"
password="$(head -c 12 /dev/urandom | base64 | tr -d '/+=')"

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s)
"$build/bench/fleet-bench-data" --database "$db_url" --users 1 \
  --trucks "${BENCH_TRUCKS:-2000}" --trips "${BENCH_TRIPS:-1000000}" --days "${BENCH_DAYS:-1825}" \
  --maintenance "${BENCH_RECORDS:-200000}"
echo "generated in $(( $(date +%s) - start )) s"
port="$(free_port)"
FLEET_ADMIN_EMAIL=bench@brenmoor.bench FLEET_ADMIN_PASSWORD="$password" \
  "$build/server/fleet-service" --listen "127.0.0.1:$port" --database "$db_url" \
  ${BENCH_WORKERS:+--workers "$BENCH_WORKERS"} 2>"$work/service.log" &
service_pid=$!
token="$(sign_in "$port" "$password")"
api="http://127.0.0.1:$port/api/v1"

curl -sf "$api/reports/service-compliance/summary" -H "Authorization: Bearer $token" |
  python3 -c 'import json,sys;print("summary:", json.load(sys.stdin)["data"])'
curl -sf "$api/truck-maintenance?per_page=1" -H "Authorization: Bearer $token" |
  python3 -c 'import json,sys;print("maintenance records:", json.load(sys.stdin)["data"]["total"])'

month_ago="$(python3 -c 'import datetime;print(datetime.date.today()-datetime.timedelta(days=30))')"
for target in "reports/service-compliance/summary" \
              "reports/service-compliance?page=3" \
              "reports/service-compliance?status=OVERDUE&page=2" \
              "truck-maintenance?page=1&per_page=50" \
              "truck-maintenance?page=2&per_page=50&repair_status=on_hold&start_date=$month_ago"; do
  first="$(curl -sf -o /dev/null -w '%{time_total}' "$api/$target" -H "Authorization: Bearer $token")"
  wrk -t2 -c"$connections" -d"$duration" --latency -H "Authorization: Bearer $token" \
    "$api/$target" > "$work/wrk.txt"
  echo "GET /$target, first $(python3 -c "print(f'{$first*1000:.1f}')") ms; $connections connections: $(p99 "$work/wrk.txt")  load $(cut -d' ' -f1 /proc/loadavg)"
done
