#!/usr/bin/env bash
# Trips load benchmark: one generated office, then wrk against the last full week's trip page
# (with meta, 25 a page) and the week's trip report (kept answers), the first report after a
# change (one trip's COD status set through the service, then the report alone, a few times),
# and the time of recalculating that week after its stored rates were made stale (every trip of
# the week repriced, one transaction). The machine's load average is printed with each figure.
#   bench/service/trips_load.sh [build-dir]
# BENCH_TRIPS (default 1000000), BENCH_DAYS (the days they spread over, default 1825),
# BENCH_TRUCKS (300), BENCH_DURATION (10s), BENCH_CONNECTIONS (64), BENCH_FIRST_RUNS (5),
# BENCH_DATABASE (a database URL of an empty database, SQLite or PostgreSQL; default a fresh
# SQLite file), BENCH_PORT (default a free one), BENCH_GENERATE=0 (measure a database generated
# before; give every run the same BENCH_PASSWORD, the bench superadmin's, created by the first).
# The stale rates are written with psql on PostgreSQL, with Python's sqlite3 module on SQLite;
# the recalculation puts them back, so a reused office stays as it was.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
duration="${BENCH_DURATION:-10s}"
connections="${BENCH_CONNECTIONS:-64}"
command -v wrk >/dev/null || { echo "needs wrk: apt-get install wrk" >&2; exit 2; }

work="$(mktemp -d /tmp/fleet-trips-bench.XXXXXX)"
. "$root/bench/service/bench_common.sh"
database="${BENCH_DATABASE:-sqlite:$work/fleet.db}"
password="${BENCH_PASSWORD:-$(head -c 12 /dev/urandom | base64 | tr -d '/+=')}"
load() { cut -d' ' -f1-3 /proc/loadavg; }
ms() { python3 -c 'import sys; print(f"{float(sys.argv[1]) * 1000:.1f} ms")' "$1"; }

if [ "${BENCH_GENERATE:-1}" = 1 ]; then
  start=$(date +%s)
  "$build/bench/fleet-bench-data" --database "$database" --users 1 \
    --trips "${BENCH_TRIPS:-1000000}" --days "${BENCH_DAYS:-1825}" --trucks "${BENCH_TRUCKS:-300}"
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

# The last full ISO week.
read -r monday sunday < <(python3 -c '
import datetime
t = datetime.date.today(); m = t - datetime.timedelta(days=t.weekday() + 7)
print(m, m + datetime.timedelta(days=6))')
week="start_date=$monday&end_date=$sunday"
read -r week_trips trip_id cod < <(curl -sf "$api/trips?$week&per_page=1" \
  -H "Authorization: Bearer $token" | python3 -c '
import json,sys
page = json.load(sys.stdin)["data"]; trip = page["data"][0]
print(page["total"], trip["id"], trip["cod_status"])')
echo "week $monday..$sunday: $week_trips trips"

for target in "trips?$week&per_page=25" "trips/reports?$week"; do
  wrk -t2 -c"$connections" -d"$duration" --latency -H "Authorization: Bearer $token" \
    "$api/$target" > "$work/wrk.txt"
  echo "GET /$target, $connections connections: $(p99 "$work/wrk.txt")  load $(load)"
done

# The first report after a change pays for its statements; every later one until the next
# change is the kept answer. Each run changes one trip of the week through the service first.
firsts=()
recorded_cod="$cod"
for run in $(seq 1 "${BENCH_FIRST_RUNS:-5}"); do
  if [ "$cod" = pending ]; then cod=confirmed; else cod=pending; fi
  curl -sf -o /dev/null -X PUT "$api/trips/$trip_id/cod-status" -H "Authorization: Bearer $token" \
    -H 'Content-Type: application/json' -d "{\"cod_status\":\"$cod\"}"
  first="$(curl -sf -o /dev/null -w '%{time_total}' "$api/trips/reports?$week" -H "Authorization: Bearer $token")"
  kept="$(curl -sf -o /dev/null -w '%{time_total}' "$api/trips/reports?$week" -H "Authorization: Bearer $token")"
  firsts+=("$first")
  echo "week report after a COD change, run $run: first $(ms "$first"), then kept $(ms "$kept")  load $(load)"
done
if [ "$cod" != "$recorded_cod" ]; then
  curl -sf -o /dev/null -X PUT "$api/trips/$trip_id/cod-status" -H "Authorization: Bearer $token" \
    -H 'Content-Type: application/json' -d "{\"cod_status\":\"$recorded_cod\"}"
fi
echo "week report after a change: median first $(ms "$(printf '%s\n' "${firsts[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')") (goal 50 ms at 5,000 trips)"

case "$database" in
  sqlite:*)
    python3 - "${database#sqlite:}" "$monday" "$sunday" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE trips SET rate_milli = rate_milli + 1 WHERE trip_date BETWEEN ? AND ?", sys.argv[2:4])
db.commit()
PY
    ;;
  *)
    command -v psql >/dev/null || { echo "needs psql for PostgreSQL" >&2; exit 2; }
    psql -q -v ON_ERROR_STOP=1 -v monday="$monday" -v sunday="$sunday" "$database" <<'SQL'
UPDATE trips SET rate_milli = rate_milli + 1 WHERE trip_date BETWEEN :'monday' AND :'sunday';
SQL
    ;;
esac
for run in stale again; do
  curl -sf -o "$work/recalc.json" -w "%{time_total}" -X POST \
    "$api/trips/recalculate-rates" -H "Authorization: Bearer $token" \
    -H 'Content-Type: application/json' \
    -d "{\"start_date\":\"$monday\",\"end_date\":\"$sunday\"}" > "$work/time.txt"
  echo "recalculate week ($run): $(cat "$work/time.txt") s, $(python3 -c 'import json,sys;print(json.load(open(sys.argv[1]))["data"]["updated_count"])' "$work/recalc.json") updated  load $(load)"
done
