#!/usr/bin/env bash
# Payroll benchmark: a driver preview against a register of drivers and a long trip history, and a
# whole month paid from one client (preview, then create, for every eligible person), in one run
# on this machine. Prints the preview's median and p99 and the month's total beside their goals
# (30 ms and 10 s with 500 drivers, 1,000 other staff and 1,000,000 trips), with the load average.
#   bench/service/payroll.sh [build-dir] [engine: sqlite|postgresql-url]
#   BENCH_STAFF (default 1500: 3 in 7 drivers), BENCH_TRIPS (default 1000000), BENCH_DAYS (365),
#   BENCH_BREAKAGES (breakage entries on those trips, default 300000), BENCH_DATABASE (the
#   database URL when no engine is given; default a fresh SQLite file), BENCH_PORT (default a free
#   one), BENCH_GENERATE=0 (measure a database generated before; give every run the same
#   BENCH_PASSWORD, the bench superadmin's, created by the first). The payslips a run creates are
#   deleted again afterwards (untimed), so a reused office can pay the same month again.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
work="$(mktemp -d /tmp/fleet-bench.XXXXXX)"
cleanup() {
  [ -n "${service_pid:-}" ] && kill "$service_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])'; }
db_url="${2:-${BENCH_DATABASE:-sqlite:$work/fleet.db}}"
password="${BENCH_PASSWORD:-$(head -c 12 /dev/urandom | base64 | tr -d '/+=')}"

if [ "${BENCH_GENERATE:-1}" = 1 ]; then
  start=$(date +%s)
  "$build/bench/fleet-bench-data" --database "$db_url" --users 1 --staff "${BENCH_STAFF:-1500}" \
    --trips "${BENCH_TRIPS:-1000000}" --days "${BENCH_DAYS:-365}" \
    --breakages "${BENCH_BREAKAGES:-300000}"
  echo "generated in $(( $(date +%s) - start )) s"
fi
# The generator commits one large transaction: fold its log into the file first.
case "$db_url" in
  sqlite:*) python3 -c 'import sqlite3,sys; sqlite3.connect(sys.argv[1]).execute("PRAGMA wal_checkpoint(TRUNCATE)")' "${db_url#sqlite:}" ;;
esac
port="${BENCH_PORT:-$(free_port)}"
FLEET_ADMIN_EMAIL=bench@brenmoor.bench FLEET_ADMIN_PASSWORD="$password" \
  "$build/server/fleet-service" --listen "127.0.0.1:$port" --database "$db_url" \
  ${BENCH_WORKERS:+--workers "$BENCH_WORKERS"} 2>"$work/service.log" &
service_pid=$!
for _ in $(seq 1 100); do curl -sf "http://127.0.0.1:$port/api/v1/health" >/dev/null && break; sleep 0.1; done

BENCH_PORT="$port" BENCH_PASSWORD="$password" python3 - <<'PY'
import datetime, http.client, json, os, statistics, time

def load():
    return " ".join(open("/proc/loadavg").read().split()[:3])

# One kept-alive connection, as the program's network access keeps one per host.
connection = http.client.HTTPConnection("127.0.0.1", int(os.environ["BENCH_PORT"]), timeout=120)
token = None

def call(method, path, body=None):
    headers = {"Content-Type": "application/json"}
    if token:
        headers["Authorization"] = "Bearer " + token
    connection.request(method, "/api/v1" + path,
                       body=json.dumps(body).encode() if body is not None else None,
                       headers=headers)
    answer = connection.getresponse()
    return answer.status, json.loads(answer.read())

token = call("POST", "/auth/login", {"email": "bench@brenmoor.bench",
                                    "password": os.environ["BENCH_PASSWORD"]})[1]["data"]["token"]
today = datetime.date.today()
last = today.replace(day=1) - datetime.timedelta(days=1)
year, month = last.year, last.month

people, page = [], 1
while True:
    _, answer = call("GET", f"/staff?per_page=500&page={page}")
    people += answer["data"]["data"]
    if page >= answer["data"]["last_page"]:
        break
    page += 1
drivers = [p for p in people if p.get("role") == "driver" and p.get("status") == "active"]
print(f"{len(people)} staff, {len(drivers)} active drivers; paying {month}/{year}")

# One driver's preview, again and again (the answer is never cached).
driver = drivers[len(drivers) // 2]["id"]
path = f"/payroll/driver-payslips/preview?driver_id={driver}&year={year}&month={month}"
call("GET", path)
times = []
for _ in range(200):
    started = time.perf_counter()
    status, answer = call("GET", path)
    times.append((time.perf_counter() - started) * 1000)
    assert status == 200, answer
times.sort()
print(f"driver preview ({answer['data'].get('trip_count')} trips): median {statistics.median(times):.1f} ms,"
      f" p99 {times[int(len(times) * 0.99) - 1]:.1f} ms (goal 30 ms)  load {load()}")

# The whole month from one client, as a clerk's screens would send it.
def cls(role):
    return {"driver": ("driver", "driver_id"), "tmate": ("tmate", "staff_id")}.get(
        role, ("staff", "staff_id"))
started = time.perf_counter()
made = refused = 0
created = []
spent = {"preview": 0.0, "create": 0.0}
for person in people:
    name, key = cls(person.get("role"))
    mark = time.perf_counter()
    status, answer = call("GET", f"/payroll/{name}-payslips/preview?{key}={person['id']}"
                                 f"&year={year}&month={month}")
    if status != 200 or "existing" in answer["data"]:
        refused += 1
        continue
    body = {k: v for k, v in answer["data"].items() if not isinstance(v, dict)}
    body.update({key: person["id"], "year": year, "month": month})
    spent["preview"] += time.perf_counter() - mark
    mark = time.perf_counter()
    status, answer = call("POST", f"/payroll/{name}-payslips", body)
    spent["create"] += time.perf_counter() - mark
    assert status == 201, answer
    created.append((name, answer["data"]["id"]))
    made += 1
elapsed = time.perf_counter() - started
print(f"whole month: {made} payslips previewed and created, {refused} people not eligible,"
      f" in {elapsed:.1f} s (goal 10 s): previews {spent['preview']:.1f} s,"
      f" creates {spent['create']:.1f} s  load {load()}")

# Untimed: the month's drafts go again, so the same office can be paid once more.
for name, payslip in created:
    status, answer = call("DELETE", f"/payroll/{name}-payslips/{payslip}")
    assert status == 200, answer
PY
