#!/usr/bin/env bash
# Books load benchmark: one generated set of books (posted voucher lines over three years, one
# busiest ledger), then wrk at BENCH_CONNECTIONS (default 16) against the trial balance of the
# last full month and of the last full year, the first and a late page of the busiest ledger's
# statement over the three years, and the live overview of this month; prints req/s and p99.
# Then posting: wrk POSTs posted vouchers for BENCH_POST_DURATION (default 20s) and the answers
# are checked: every 201 carries a number no other answer got, and the trial balance still
# balances.
#   bench/service/books_load.sh [build-dir]
# BENCH_VOUCHER_LINES (default 1000000), BENCH_DURATION (10s), BENCH_POST_CONNECTIONS (16),
# BENCH_DATABASE (a database URL of an empty database; default a fresh SQLite file),
# BENCH_PORT (default a free one), BENCH_GENERATE=0 (measure a database generated before, e.g. on
# PostgreSQL, whose generation takes minutes; give every run the same BENCH_PASSWORD, the bench
# superadmin's, created by the first). A quick run: BENCH_VOUCHER_LINES=20000 BENCH_DURATION=3s
# BENCH_POST_DURATION=3s.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
duration="${BENCH_DURATION:-10s}"
post_duration="${BENCH_POST_DURATION:-20s}"
connections="${BENCH_CONNECTIONS:-16}"
post_connections="${BENCH_POST_CONNECTIONS:-16}"
command -v wrk >/dev/null || { echo "needs wrk: apt-get install wrk" >&2; exit 2; }

work="$(mktemp -d /tmp/fleet-books-bench.XXXXXX)"
. "$root/bench/service/bench_common.sh"
# The machine's load average (1, 5, 15 min), printed with every figure: on a shared machine a
# p99 means little without it.
load() { echo "load $(cut -d' ' -f1-3 /proc/loadavg)"; }
database="${BENCH_DATABASE:-sqlite:$work/fleet.db}"
password="${BENCH_PASSWORD:-$(head -c 12 /dev/urandom | base64 | tr -d '/+=')}"

start=$(date +%s)
if [ "${BENCH_GENERATE:-1}" = 1 ]; then
  "$build/bench/fleet-bench-data" --database "$database" --users 1 \
    --voucher-lines "${BENCH_VOUCHER_LINES:-1000000}"
  echo "generated in $(( $(date +%s) - start )) s; $(load)"
fi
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
get() { curl -sf "$api/$1" -H "Authorization: Bearer $token"; }

read -r month_from month_to year_from year_to books_from today < <(python3 -c '
import datetime
t = datetime.date.today(); last = t.replace(day=1) - datetime.timedelta(days=1)
print(last.replace(day=1), last, f"{t.year-1}-01-01", f"{t.year-1}-12-31",
      t - datetime.timedelta(days=3*365), t)')
ledger_id() {
  get "accounting/ledgers?search=$1" | python3 -c '
import json,sys
print(next(l["id"] for l in json.load(sys.stdin)["data"] if l["code"] == sys.argv[1]))' "$1"
}
bank="$(ledger_id 1102)"
statement="accounting/ledger-statement/$bank?from=$books_from&to=$today&per_page=100"
read -r bank_lines last_page < <(get "$statement&page=1" |
  python3 -c 'import json,sys;d=json.load(sys.stdin)["data"];print(d["total"], d["last_page"])')
late_page=$(( last_page * 9 / 10 ))
echo "busiest ledger 1102: $bank_lines lines from $books_from, $last_page pages of 100"

for target in "accounting/trial-balance?from=$month_from&to=$month_to" \
              "accounting/trial-balance?from=$year_from&to=$year_to" \
              "$statement&page=1" \
              "$statement&page=$late_page" \
              "accounting/trial-balance/live-overview"; do
  # One request alone, five times: the figure a busy machine's queue does not multiply.
  alone="$(for _ in 1 2 3 4 5; do
    curl -sf -o /dev/null -w '%{time_total}\n' "$api/$target" -H "Authorization: Bearer $token"
  done | sort -n | awk '{t[NR]=$1*1000} END {printf "%.1f/%.1f/%.1f ms", t[1], t[3], t[5]}')"
  wrk -t2 -c"$connections" -d"$duration" --latency -H "Authorization: Bearer $token" \
    "$api/$target" > "$work/wrk.txt"
  echo "GET /$target: alone min/median/max $alone; $connections connections: $(p99 "$work/wrk.txt"); $(load)"
done

# Posting: two in five vouchers on the bank, the rest between other ledgers, all dated today,
# of three types; every answer's number is written down for the check below.
others="$(for code in 1101 1201 2101 4001 5201 5301 5401 5701; do ledger_id "$code"; done | paste -sd,)"
cat > "$work/post.lua" <<LUA
local bank, others = $bank, {$others}
local counter, threads = 0, {}
function setup(thread)
  counter = counter + 1
  thread:set("id", counter)
  table.insert(threads, thread)
end
function init(args)
  out = io.open("$work/numbers-" .. id, "w")
  math.randomseed(id * 7919)
end
function request()
  local amount = math.random(1000, 5000000) / 100
  local a, b, kind = others[math.random(#others)], bank, "payment"
  local r = math.random(5)
  if r > 2 then b, kind = others[math.random(#others)], (r == 3 and "receipt" or "journal") end
  local body = string.format('{"voucher_type":"%s","date":"$today","status":"posted",'
    .. '"narration":"Bench post","lines":[{"ledger_account_id":%d,"debit_amount":"%.2f"},'
    .. '{"ledger_account_id":%d,"credit_amount":"%.2f"}]}', kind, a, amount, b, amount)
  return wrk.format("POST", "/api/v1/accounting/vouchers",
    {["Content-Type"] = "application/json", ["Authorization"] = "Bearer $token"}, body)
end
function response(status, headers, body)
  if status == 201 then
    out:write(body:match('"voucher_number":"([^"]+)"'), "\n")
  else
    out:write("status ", status, "\n")
  end
  out:flush()
end
LUA
before="$(get "accounting/vouchers?per_page=1" | python3 -c 'import json,sys;print(json.load(sys.stdin)["data"]["total"])')"
wrk -t2 -c"$post_connections" -d"$post_duration" --latency -s "$work/post.lua" "$api/" > "$work/wrk.txt"
echo "POST /accounting/vouchers, $post_connections connections: $(p99 "$work/wrk.txt"); $(load)"
after="$(get "accounting/vouchers?per_page=1" | python3 -c 'import json,sys;print(json.load(sys.stdin)["data"]["total"])')"
python3 - "$work" "$before" "$after" "$post_duration" <<'PY'
import glob, re, sys
work, before, after, duration = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
numbers, refused = [], 0
for name in glob.glob(work + "/numbers-*"):
    for line in open(name):
        line = line.strip()
        if line.startswith("status"):
            refused += 1
        elif line:
            numbers.append(line)
seconds = float(re.match(r"([\d.]+)", duration).group(1))
print(f"posted {len(numbers)} vouchers ({len(numbers) / seconds:.0f}/s), {refused} refused,"
      f" {len(set(numbers))} distinct numbers, {after - before} new in the voucher list")
if len(set(numbers)) != len(numbers) or after - before < len(numbers):
    sys.exit("FAILED: numbers repeated or vouchers missing")
PY
for range in "from=$books_from&to=$today" "from=$year_from&to=$year_to"; do
  get "accounting/trial-balance?$range" | python3 -c '
import json,sys
t = json.load(sys.stdin)["data"]["totals"]
print("trial balance", sys.argv[1], "closing", t["closing_dr"], t["closing_cr"], "balanced" if t["balanced"] else "NOT BALANCED")
sys.exit(0 if t["balanced"] else 1)' "$range"
done
