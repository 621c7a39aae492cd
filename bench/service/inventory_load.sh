#!/usr/bin/env bash
# Stores load benchmark: one generated store (BENCH_ITEMS items, BENCH_MOVEMENTS movements over
# two years), then
#   - the items page (the first page, a search, a category): the first request, then wrk at 16
#     connections;
#   - the last full month's report as the program asks for it (the first page of movements with
#     the month's summary): the first request (nothing kept yet), then wrk at
#     BENCH_REPORT_CONNECTIONS connections; then the whole month unpaged, the first request alone
#     (what print and export used to fetch in one piece);
#   - sustained stock-in and stock-out calls for BENCH_MOVE_SECONDS at BENCH_MOVE_CONNECTIONS
#     connections (half on BENCH_HOT_ITEMS hot items), then the check that nothing was lost:
#     answered movements == new rows, every item's quantity == its opening + ins - outs, each new
#     movement starts where the item's previous one ended, and nothing below zero.
#   bench/service/inventory_load.sh [build-dir]
# BENCH_DATABASE: a database URL (default a fresh SQLite file), e.g. the throwaway cluster of
# scripts/pg-cluster.sh. BENCH_ITEMS (20000), BENCH_MOVEMENTS (2000000), BENCH_DURATION (10s),
# BENCH_MOVE_SECONDS (30), BENCH_MOVE_CONNECTIONS (16), BENCH_HOT_ITEMS (8),
# BENCH_REPORT_CONNECTIONS (4), BENCH_GENERATE=0 (measure a store generated before, given by
# BENCH_DATABASE, e.g. sqlite:/tmp/bench-data/inventory.db; give every such run the same
# BENCH_PASSWORD, the bench superadmin's, set by the first run on that database). A quick run: BENCH_ITEMS=2000 BENCH_MOVEMENTS=200000
# BENCH_DURATION=3s BENCH_MOVE_SECONDS=5.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
duration="${BENCH_DURATION:-10s}"
items="${BENCH_ITEMS:-20000}"
command -v wrk >/dev/null || { echo "needs wrk: apt-get install wrk" >&2; exit 2; }

work="$(mktemp -d /tmp/fleet-inventory-bench.XXXXXX)"
. "$root/bench/service/bench_common.sh"
database="${BENCH_DATABASE:-sqlite:$work/fleet.db}"
password="${BENCH_PASSWORD:-$(head -c 12 /dev/urandom | base64 | tr -d '/+=')}"

# One SQL statement's answer, tab-separated, on either engine.
query() {
  case "$database" in
    sqlite:*) python3 -c '
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for row in db.execute(sys.argv[2]):
    print("\t".join("" if v is None else str(v) for v in row))
db.commit()' "${database#sqlite:}" "$1" ;;
    *) psql -X -q -At -F $'\t' -v ON_ERROR_STOP=1 "$database" -c "$1" ;;
  esac
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "${BENCH_GENERATE:-1}" = 1 ]; then
  start=$(date +%s)
  "$build/bench/fleet-bench-data" --database "$database" --users 1 --items "$items" \
    --movements "${BENCH_MOVEMENTS:-2000000}"
  echo "generated in $(( $(date +%s) - start )) s"
  # The generator commits one large transaction: fold its log into the file (SQLite) or refresh
  # the planner's figures (PostgreSQL) first, as a running office's database would have them.
  case "$database" in
    sqlite:*) query "PRAGMA wal_checkpoint(TRUNCATE)" >/dev/null ;;
    *) query "VACUUM ANALYZE" >/dev/null ;;
  esac
else
  echo "measuring the store already in $database: $(query "SELECT COUNT(*) FROM inventory_items") items," \
    "$(query "SELECT COUNT(*) FROM stock_movements") movements"
fi
port="$(free_port)"
FLEET_ADMIN_EMAIL=bench@brenmoor.bench FLEET_ADMIN_PASSWORD="$password" \
  "$build/server/fleet-service" --listen "127.0.0.1:$port" --database "$database" \
  ${BENCH_WORKERS:+--workers "$BENCH_WORKERS"} 2>"$work/service.log" &
service_pid=$!
token="$(sign_in "$port" "$password")"
api="http://127.0.0.1:$port/api/v1"

bench_get() {
  local connections="$1" target="$2"
  wrk -t2 -c"$connections" -d"$duration" --latency -H "Authorization: Bearer $token" \
    "$api/$target" > "$work/wrk.txt"
  echo "GET /$target, $connections connections: $(p99 "$work/wrk.txt")  (load $(cut -d' ' -f1 /proc/loadavg))"
}

category="$(query "SELECT id FROM inventory_categories WHERE name = 'Brake Parts'")"
for target in "inventory/items?page=1&per_page=15" \
              "inventory/items?page=1&per_page=15&search=brake" \
              "inventory/items?page=1&per_page=15&category_id=$category"; do
  first="$(curl -sf -o /dev/null -w "%{time_total}" -H "Authorization: Bearer $token" "$api/$target")"
  echo "GET /$target first request: $(python3 -c "print(round($first * 1000, 1))") ms  (load $(cut -d' ' -f1 /proc/loadavg))"
  bench_get 16 "$target"
done

# The last full month.
read -r month year < <(python3 -c '
import datetime
t = datetime.date.today().replace(day=1) - datetime.timedelta(days=1)
print(t.month, t.year)')
# As the report tab asks for it: the first page of the month with the month's summary.
report="inventory/report?month=$month&year=$year&page=1&per_page=50"
curl -sf -o "$work/report.json" -w "%{time_total} %{size_download}\n" \
  -H "Authorization: Bearer $token" "$api/$report" > "$work/first.txt"
read -r first bytes < "$work/first.txt"
echo "GET /$report first request: $(python3 -c "print(round($first * 1000, 1))") ms," \
  "$(python3 -c 'import json,sys;d=json.load(open(sys.argv[1]))["data"];print(len(d["movements"]), "of", d["total"])' "$work/report.json") movements, $bytes bytes  (load $(cut -d' ' -f1 /proc/loadavg))"
bench_get "${BENCH_REPORT_CONNECTIONS:-4}" "$report"
# The whole month in one answer, as a caller without paging still gets it.
whole="inventory/report?month=$month&year=$year"
curl -sf -o /dev/null -w "%{time_total} %{size_download}\n" \
  -H "Authorization: Bearer $token" "$api/$whole" > "$work/whole.txt"
read -r first bytes < "$work/whole.txt"
echo "GET /$whole (unpaged) first request: $(python3 -c "print(round($first * 1000, 1))") ms," \
  "$bytes bytes  (load $(cut -d' ' -f1 /proc/loadavg))"

# Sustained movements, then the books are checked against the answers.
query "DROP TABLE IF EXISTS bench_opening" >/dev/null
query "CREATE TABLE bench_opening AS SELECT id, quantity FROM inventory_items" >/dev/null
last_before="$(query "SELECT COALESCE(MAX(id), 0) FROM stock_movements")"
read -r first_item last_item < <(query "SELECT MIN(id), MAX(id) FROM inventory_items" | tr '\t' ' ')
python3 "$root/bench/service/inventory_movements.py" "$port" "$token" \
  "${BENCH_MOVE_SECONDS:-30}" "${BENCH_MOVE_CONNECTIONS:-16}" "$first_item" "$last_item" \
  "${BENCH_HOT_ITEMS:-8}" > "$work/moves.json"
echo "load average after the movements: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work/moves.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
print(f"movements: {r['movements_per_second']} accepted/s ({r['calls_per_second']} calls/s) over "
      f"{r['seconds']} s; {r['stock_in']} in, {r['stock_out']} out, {r['refused']} refused "
      f"(not enough stock), {r['failed']} failed; p50 {r['p50_ms']} ms, p99 {r['p99_ms']} ms")
PY
created="$(python3 -c 'import json,sys;print(json.load(open(sys.argv[1]))["created"])' "$work/moves.json")"
rows="$(query "SELECT COUNT(*) FROM stock_movements WHERE id > $last_before")"
drifted="$(query "SELECT COUNT(*) FROM inventory_items i JOIN bench_opening o ON o.id = i.id
  WHERE i.quantity <> o.quantity + COALESCE((SELECT SUM(CASE m.type WHEN 'stock_out'
  THEN -m.quantity ELSE m.quantity END) FROM stock_movements m
  WHERE m.item_id = i.id AND m.id > $last_before), 0)")"
broken="$(query "SELECT COUNT(*) FROM (SELECT quantity_before, LAG(quantity_after) OVER
  (PARTITION BY item_id ORDER BY id) AS previous, id FROM stock_movements
  WHERE item_id IN (SELECT DISTINCT item_id FROM stock_movements WHERE id > $last_before)) c
  WHERE c.id > $last_before AND c.quantity_before <> c.previous")"
negative="$(query "SELECT (SELECT COUNT(*) FROM inventory_items WHERE quantity < 0)
  + (SELECT COUNT(*) FROM stock_movements WHERE quantity_after < 0)")"
echo "check: $created answered 2xx, $rows new movement rows; $drifted items off their movements," \
  "$broken movements not starting where the last ended, $negative below zero"
if [ "$created" = "$rows" ] && [ "$drifted" = 0 ] && [ "$broken" = 0 ] && [ "$negative" = 0 ]; then
  echo "nothing lost"
else
  echo "LOST OR WRONG" >&2
  exit 1
fi
