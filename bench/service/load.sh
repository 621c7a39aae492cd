#!/usr/bin/env bash
# Load benchmark: wrk against an authenticated GET of fleet-service, and against nginx serving a
# static file of the same bytes, in one run on this machine. Prints requests/s, p99 and ratios.
#   bench/service/load.sh [build-dir] [engine: sqlite|postgresql-url]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
duration="${BENCH_DURATION:-10s}"
connections="${BENCH_CONNECTIONS:-64}"
command -v wrk >/dev/null && command -v nginx >/dev/null || {
  echo "needs wrk and nginx: apt-get install wrk nginx" >&2; exit 2; }

work="$(mktemp -d /tmp/fleet-bench.XXXXXX)"
chmod 755 "$work"  # nginx workers run as an unprivileged user
cleanup() {
  [ -n "${service_pid:-}" ] && kill "$service_pid" 2>/dev/null || true
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])'; }
db_url="${2:-sqlite:$work/fleet.db}"
password="$(head -c 12 /dev/urandom | base64 | tr -d '/+=')"

"$build/bench/fleet-bench-data" --database "$db_url" --users "${BENCH_USERS:-20000}" --staff "${BENCH_STAFF:-0}"
port="$(free_port)"
FLEET_ADMIN_EMAIL=bench@brenmoor.bench FLEET_ADMIN_PASSWORD="$password" \
  "$build/server/fleet-service" --listen "127.0.0.1:$port" --database "$db_url" \
  ${BENCH_WORKERS:+--workers "$BENCH_WORKERS"} 2>"$work/service.log" &
service_pid=$!
for _ in $(seq 1 100); do curl -sf "http://127.0.0.1:$port/api/v1/health" >/dev/null && break; sleep 0.1; done

token="$(curl -sf -X POST "http://127.0.0.1:$port/api/v1/auth/login" \
  -H 'Content-Type: application/json' \
  -d "{\"email\":\"bench@brenmoor.bench\",\"password\":\"$password\"}" |
  python3 -c 'import json,sys;print(json.load(sys.stdin)["data"]["token"])')"
path="${BENCH_PATH:-/api/v1/auth/profile}"
curl -sf "http://127.0.0.1:$port$path" -H "Authorization: Bearer $token" > "$work/static.json"

nginx_port="$(free_port)"
cat > "$work/nginx.conf" <<CONF
worker_processes 2;
pid $work/nginx.pid;
error_log $work/nginx.err;
events { worker_connections 1024; }
http {
  access_log off;
  server {
    listen 127.0.0.1:$nginx_port;
    location / { root $work; default_type application/json; }
  }
}
CONF
nginx -c "$work/nginx.conf"
sleep 0.3

run_wrk() { wrk -t2 -c"$connections" -d"$duration" --latency "$@"; }
run_wrk -H "Authorization: Bearer $token" "http://127.0.0.1:$port$path" > "$work/service.txt"
run_wrk "http://127.0.0.1:$nginx_port/static.json" > "$work/nginx.txt"

python3 - "$work/service.txt" "$work/nginx.txt" "$path" "$(stat -c %s "$work/static.json")" <<'PY'
import re, sys
def read(path):
    text = open(path).read()
    rps = float(re.search(r"Requests/sec:\s+([\d.]+)", text).group(1))
    p99 = re.search(r"99%\s+([\d.]+)(us|ms|s)", text)
    scale = {"us": 0.001, "ms": 1.0, "s": 1000.0}[p99.group(2)]
    errors = re.search(r"Non-2xx or 3xx responses: (\d+)", text)
    return rps, float(p99.group(1)) * scale, int(errors.group(1)) if errors else 0
s, n = read(sys.argv[1]), read(sys.argv[2])
print(f"GET {sys.argv[3]} ({sys.argv[4]} bytes), {__import__('os').environ.get('BENCH_CONNECTIONS','64')} connections")
print(f"fleet-service: {s[0]:10.0f} req/s  p99 {s[1]:7.2f} ms  non-2xx {s[2]}")
print(f"nginx static:  {n[0]:10.0f} req/s  p99 {n[1]:7.2f} ms  non-2xx {n[2]}")
print(f"ratio service/nginx: throughput {s[0]/n[0]:.2f}, p99 {s[1]/n[1]:.2f}x")
PY
