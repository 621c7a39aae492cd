#!/usr/bin/env bash
# Management reports benchmark: one generated office with five years of saved weekly reports (a
# retirement, both fleets' P&L and a budget each week, saved through the service), then wrk
# against the last full week's P&L, retirement and budget previews and a month's P&L, and the
# time of each finalize (P&L and retirement post their journal; a second finalize reverses and
# reposts). The machine's load average is printed with each figure.
#   bench/service/management_load.sh [build-dir]
# BENCH_TRIPS (default 1000000), BENCH_DAYS (1825), BENCH_TRUCKS (300), BENCH_WEEKS (260),
# BENCH_DURATION (10s), BENCH_CONNECTIONS (16), BENCH_DATABASE (an empty database URL; default a
# fresh SQLite file), BENCH_PORT.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
duration="${BENCH_DURATION:-10s}"
connections="${BENCH_CONNECTIONS:-16}"
command -v wrk >/dev/null || { echo "needs wrk: apt-get install wrk" >&2; exit 2; }

work="$(mktemp -d /tmp/fleet-management-bench.XXXXXX)"
. "$root/bench/service/bench_common.sh"
database="${BENCH_DATABASE:-sqlite:$work/fleet.db}"
password="$(head -c 12 /dev/urandom | base64 | tr -d '/+=')"
load() { cut -d' ' -f1-3 /proc/loadavg; }

start=$(date +%s)
"$build/bench/fleet-bench-data" --database "$database" --users 1 \
  --trips "${BENCH_TRIPS:-1000000}" --days "${BENCH_DAYS:-1825}" --trucks "${BENCH_TRUCKS:-300}"
echo "generated in $(( $(date +%s) - start )) s"
case "$database" in
  sqlite:*) python3 -c 'import sqlite3,sys; sqlite3.connect(sys.argv[1]).execute("PRAGMA wal_checkpoint(TRUNCATE)")' "${database#sqlite:}" ;;
esac
port="${BENCH_PORT:-$(free_port)}"
FLEET_ADMIN_EMAIL=bench@brenmoor.bench FLEET_ADMIN_PASSWORD="$password" \
  "$build/server/fleet-service" --listen "127.0.0.1:$port" --database "$database" \
  2>"$work/service.log" &
service_pid=$!
api="http://127.0.0.1:$port/api/v1"
token="$(sign_in "$port" "$password")"

# Five years of saved weeks, the newest being the last full week (left a draft to finalize).
start=$(date +%s)
python3 - "$api" "$token" "${BENCH_WEEKS:-260}" <<'PY'
import datetime, json, sys, urllib.request
api, token, weeks = sys.argv[1], sys.argv[2], int(sys.argv[3])
def post(path, body):
    request = urllib.request.Request(api + path, json.dumps(body).encode(), method="POST",
        headers={"Authorization": "Bearer " + token, "Content-Type": "application/json"})
    urllib.request.urlopen(request).read()
last = datetime.date.today() - datetime.timedelta(days=7)
standard = ["minor_repair", "tripage", "ticket", "rescue", "transloading", "general_expenses",
            "fine_and_charges", "fuel", "other_expenses", "loading_target", "extra_budget"]
for n in range(weeks):
    y, w, _ = (last - datetime.timedelta(weeks=n)).isocalendar()
    post("/reports/retirement", {"week": w, "year": y, "fund_release": 500000, "bal_bf": 20000,
        "major_costs": [{"name": "Gearbox repair", "kt_amount": 120000, "fnv_amount": 0}],
        "minor_costs": [{"name": "Brake pads", "kt_amount": 0, "fnv_amount": 30000}],
        "standard_lines": [{"category": c, "kt_amount": 1000 * i, "fnv_amount": 500 * i}
                           for i, c in enumerate(standard)]})
    for section in ("fnv", "kt"):
        post("/reports/pnl", {"week": w, "year": y, "section": section, "loading_income": 400000,
            "brewery_fuel": 100000, "yard_diesel": 50000, "tripage": 20000, "breakages": 10000,
            "md_ed_salary": 25000, "lease_rental": 15000,
            "lines": [{"category": "ticket", "label": "Ticket", "amount": 5000, "is_auto": True}],
            "repair_lines": [{"label": "Brake overhaul", "amount": 30000}]})
    post("/reports/budget", {"week": w, "year": y, "repair_fnv_expected": 200000,
        "ticket_actual": 5000, "extra_items": [{"name": "Generator", "expected": 1000}]})
PY
echo "saved ${BENCH_WEEKS:-260} weeks of reports in $(( $(date +%s) - start )) s"
echo "load average before: $(load)"

read -r week year month < <(python3 -c '
import datetime
t = datetime.date.today() - datetime.timedelta(days=7); y, w, _ = t.isocalendar()
thursday = datetime.date.fromisocalendar(y, w, 4); print(w, y, thursday.month)')
for target in "reports/pnl/preview?week=$week&year=$year&section=fnv" \
              "reports/retirement/preview?week=$week&year=$year" \
              "reports/budget/preview?week=$week&year=$year" \
              "reports/pnl/monthly?month=$month&year=$year&section=fnv"; do
  # The first answer after a change is built afresh (a draft saved bumps the register).
  curl -sf -o /dev/null -X POST "$api/reports/budget" -H "Authorization: Bearer $token" \
    -H 'Content-Type: application/json' -d "{\"week\":$week,\"year\":$year}"
  first="$(curl -sf -o /dev/null -w '%{time_total}' -H 'Accept-Encoding: gzip' "$api/$target" -H "Authorization: Bearer $token")"
  wrk -t2 -c"$connections" -d"$duration" --latency -H "Authorization: Bearer $token" \
    -H "Accept-Encoding: gzip" "$api/$target" > "$work/wrk.txt"
  echo "GET /$target, built $(python3 -c "print(f'{float(\"$first\")*1000:.0f} ms')"), then $connections connections: $(p99 "$work/wrk.txt")  load $(load)"
done

timed() {  # timed NAME PATH BODY
  seconds="$(curl -sf -o /dev/null -w '%{time_total}' -X POST "$api/$2" \
    -H "Authorization: Bearer $token" -H 'Content-Type: application/json' -d "$3")"
  echo "$1: $(python3 -c "print(f'{float(\"$seconds\")*1000:.0f} ms')")  load $(load)"
}
week_body="{\"week\":$week,\"year\":$year}"
pnl_body="{\"week\":$week,\"year\":$year,\"section\":\"fnv\",\"loading_income\":400000,\"brewery_fuel\":100000,\"breakages\":10000,\"md_ed_salary\":25000,\"lease_rental\":15000,\"repair_lines\":[{\"label\":\"Brake overhaul\",\"amount\":30000}]}"
for run in first again; do
  timed "finalize retirement, $run" reports/retirement/finalize "$week_body"
  timed "finalize P&L, $run" reports/pnl/finalize "$pnl_body"
done
timed "finalize budget" reports/budget/finalize "$week_body"
