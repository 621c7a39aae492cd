#!/usr/bin/env bash
# The request path against nginx: authenticated GETs of fleet-service and nginx serving a static
# file of the very same bytes, side by side in one run, in alternated rounds, pinned to stated
# cores, at several connection counts; prints requests/s, p50 and p99 of each and their ratios
# (the median of the rounds). With BENCH_MODE=callgrind it counts instead the user-space
# instructions per request of the service and of nginx under valgrind.
#   bench/service/load.sh [build-dir] [sqlite|postgresql://…]
# BENCH_PATHS       the GETs (default "/api/v1/auth/profile /api/v1/staff?page=1")
# BENCH_CONNECTIONS connection counts (default "64 256")
# BENCH_ROUNDS      rounds of each pair (default 3; service and nginx alternate who goes first)
# BENCH_DURATION    of one wrk run (default 8s)
# BENCH_WORKERS     the service's workers (default 4); nginx runs the same number of processes
# BENCH_SERVER_CPUS cores of the service and of nginx (default 0,1)
# BENCH_LOAD_CPUS   cores of wrk (default 2,3)
# BENCH_USERS, BENCH_STAFF  the generated office (default 20,000 each)
# BENCH_REQUESTS    requests counted in callgrind mode (default 5000)
# BENCH_CALLGRIND_DIR  where to keep each counted dump, for callgrind_annotate
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
engine="${2:-sqlite}"
paths="${BENCH_PATHS:-/api/v1/auth/profile /api/v1/staff?page=1}"
connections="${BENCH_CONNECTIONS:-64 256}"
rounds="${BENCH_ROUNDS:-3}"
duration="${BENCH_DURATION:-8s}"
workers="${BENCH_WORKERS:-4}"
server_cpus="${BENCH_SERVER_CPUS:-0,1}"
load_cpus="${BENCH_LOAD_CPUS:-2,3}"
mode="${BENCH_MODE:-load}"
for tool in wrk nginx taskset; do
  command -v "$tool" >/dev/null || { echo "needs $tool: apt-get install wrk nginx util-linux" >&2; exit 2; }
done
[ "$mode" != callgrind ] || command -v valgrind >/dev/null || { echo "needs valgrind" >&2; exit 2; }

work="$(mktemp -d /tmp/fleet-load.XXXXXX)"
chmod 755 "$work"  # nginx's workers read the static files as another user
. "$root/bench/service/bench_common.sh"
# nginx may be gone with its pid file already (callgrind mode kills it itself).
stop_nginx() { local pid; pid="$(cat "$work/nginx.pid" 2>/dev/null)" && kill "$pid" 2>/dev/null || true; }
trap 'stop_nginx; cleanup' EXIT

case "$engine" in
  sqlite) database="sqlite:$work/fleet.db" ;;
  postgresql://*) database="$engine" ;;
  *) echo "engine: sqlite or a postgresql:// URL of an empty database" >&2; exit 2 ;;
esac
password="$(head -c 12 /dev/urandom | base64 | tr -d '/+=')"
"$build/bench/fleet-bench-data" --database "$database" --users "${BENCH_USERS:-20000}" \
  --staff "${BENCH_STAFF:-20000}" >/dev/null
case "$database" in
  sqlite:*) python3 -c 'import sqlite3,sys; sqlite3.connect(sys.argv[1]).execute("PRAGMA wal_checkpoint(TRUNCATE)")' "${database#sqlite:}" ;;
esac

start_service() {  # [wrapper...]: the service on a free port, pinned; sets port, service_pid, token
  port="$(free_port)"
  FLEET_ADMIN_EMAIL=bench@brenmoor.bench FLEET_ADMIN_PASSWORD="$password" \
    taskset -c "$server_cpus" "$@" "$build/server/fleet-service" --listen "127.0.0.1:$port" \
    --database "$database" --workers "$workers" 2>"$work/service.log" &
  service_pid=$!
  for _ in $(seq 1 600); do curl -sf "http://127.0.0.1:$port/api/v1/health" >/dev/null && break; sleep 0.1; done
  token="$(sign_in "$port" "$password")"
}
nginx_conf() {  # PROCESSES: nginx over $work/static on a free port
  nginx_port="$(free_port)"
  cat > "$work/nginx.conf" <<CONF
worker_processes $1;
pid $work/nginx.pid;
error_log $work/nginx.err;
events { worker_connections 4096; }
http {
  access_log off;
  server {
    listen 127.0.0.1:$nginx_port;
    location / { root $work/static; default_type application/json; }
  }
}
CONF
}
wait_nginx() { for _ in $(seq 1 100); do curl -sf -o /dev/null "http://127.0.0.1:$nginx_port/p0" && break; sleep 0.2; done; }

# The static twin of each path: the service's own answer, byte for byte.
start_service
mkdir -p "$work/static"
i=0
for path in $paths; do
  curl -sf "http://127.0.0.1:$port$path" -H "Authorization: Bearer $token" > "$work/static/p$i"
  i=$((i + 1))
done

if [ "$mode" = callgrind ]; then
  kill "$service_pid"; wait "$service_pid" 2>/dev/null || true
  requests="${BENCH_REQUESTS:-5000}"
  # Instructions of the counted requests only: counters zeroed after a warm-up, dumped after.
  count() {  # PID URL [header]: instructions per request of the process PID
    local pid="$1" url="$2"; shift 2
    taskset -c "$load_cpus" wrk -t1 -c1 -d2s "$@" "$url" >/dev/null
    callgrind_control -z "$pid" >/dev/null
    taskset -c "$load_cpus" python3 - "$url" "$requests" "$@" <<'PY'
import http.client, sys, urllib.parse
url, n = urllib.parse.urlsplit(sys.argv[1]), int(sys.argv[2])
headers = dict(h.split(": ", 1) for h in sys.argv[4::2]) if len(sys.argv) > 3 else {}
c = http.client.HTTPConnection(url.hostname, url.port)
target = url.path + ("?" + url.query if url.query else "")
for _ in range(n):
    c.request("GET", target, headers=headers)
    r = c.getresponse(); r.read()
    assert r.status == 200, r.status
PY
    callgrind_control -d "$pid" >/dev/null
    local out; out="$(ls -t "$work"/callgrind.out."$pid"* | head -1)"
    [ -z "${BENCH_CALLGRIND_DIR:-}" ] || cp "$out" "$BENCH_CALLGRIND_DIR/"
    python3 - "$out" "$requests" <<'PY'
import re, sys
total = int(re.search(r"^(?:summary|totals):\s+(\d+)", open(sys.argv[1]).read(), re.M).group(1))
print(f"{total / int(sys.argv[2]):,.0f}")
PY
  }
  start_service valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out.%p"
  # nginx in the foreground as one process, so its instructions are one process's.
  nginx_conf 1
  taskset -c "$server_cpus" valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out.%p" \
    nginx -c "$work/nginx.conf" -g "master_process off; daemon off;" 2>/dev/null &
  nginx_pid=$!
  wait_nginx
  echo "| Path | fleet-service instructions/request | nginx instructions/request | ratio |"
  echo "|---|---|---|---|"
  i=0
  for path in $paths; do
    s="$(count "$service_pid" "http://127.0.0.1:$port$path" -H "Authorization: Bearer $token")"
    n="$(count "$nginx_pid" "http://127.0.0.1:$nginx_port/p$i")"
    python3 -c "import sys; s, n = (float(x.replace(',', '')) for x in sys.argv[2:]); print(f'| {sys.argv[1]} | {s:,.0f} | {n:,.0f} | {s / n:.1f}x |')" "$path" "$s" "$n"
    i=$((i + 1))
  done
  kill "$nginx_pid" 2>/dev/null || true
  exit 0
fi

nginx_conf "$workers"
taskset -c "$server_cpus" nginx -c "$work/nginx.conf"
wait_nginx
run() {  # NAME CONNECTIONS URL [wrk args]: one pinned wrk run into $work/NAME
  local name="$1" c="$2" url="$3"; shift 3
  taskset -c "$load_cpus" wrk -t2 -c"$c" -d"$duration" --latency "$@" "$url" > "$work/$name"
}
echo "engine ${engine%%://*}, $workers workers, service and nginx on cores $server_cpus, wrk on $load_cpus, $rounds rounds of $duration; load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| Path | Connections | fleet-service req/s | p50 | p99 | nginx req/s | p50 | p99 | throughput ratio | p99 ratio |"
echo "|---|---|---|---|---|---|---|---|---|---|"
i=0
for path in $paths; do
  for c in $connections; do
    for r in $(seq 1 "$rounds"); do
      if [ $((r % 2)) = 1 ]; then
        run "s-$i-$c-$r" "$c" "http://127.0.0.1:$port$path" -H "Authorization: Bearer $token"
        run "n-$i-$c-$r" "$c" "http://127.0.0.1:$nginx_port/p$i"
      else
        run "n-$i-$c-$r" "$c" "http://127.0.0.1:$nginx_port/p$i"
        run "s-$i-$c-$r" "$c" "http://127.0.0.1:$port$path" -H "Authorization: Bearer $token"
      fi
    done
    python3 - "$work" "$i" "$c" "$path" <<'PY'
import glob, re, statistics, sys
work, i, c, path = sys.argv[1:]
def figures(name):
    text = open(name).read()
    rps = float(re.search(r"Requests/sec:\s+([\d.]+)", text).group(1))
    def ms(q):
        m = re.search(q + r"%\s+([\d.]+)(us|ms|s)", text)
        return float(m.group(1)) * {"us": 0.001, "ms": 1.0, "s": 1000.0}[m.group(2)]
    if re.search(r"Non-2xx or 3xx responses: (\d+)", text):
        sys.exit(f"FAILED: {name} had non-2xx answers")
    return rps, ms("50"), ms("99")
def median(kind):
    runs = [figures(f) for f in sorted(glob.glob(f"{work}/{kind}-{i}-{c}-*"))]
    return [statistics.median(r[k] for r in runs) for k in range(3)]
s, n = median("s"), median("n")
print(f"| `{path}` | {c} | {s[0]:,.0f} | {s[1]:.2f} ms | {s[2]:.2f} ms | {n[0]:,.0f} | {n[1]:.2f} ms"
      f" | {n[2]:.2f} ms | {s[0] / n[0]:.2f} | {s[2] / n[2]:.2f}x |")
PY
  done
  i=$((i + 1))
done
