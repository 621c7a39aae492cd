# Shared by the load benchmarks (sourced after `work` is set): the clean-up of the bench's service
# and folder, a free port, signing in once the service answers, and wrk's figures in one line.

cleanup() {
  [ -n "${service_pid:-}" ] && kill "$service_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])'; }

# sign_in PORT PASSWORD: waits for the service's health, then prints the bench admin's token.
sign_in() {
  for _ in $(seq 1 100); do curl -sf "http://127.0.0.1:$1/api/v1/health" >/dev/null && break; sleep 0.1; done
  curl -sf -X POST "http://127.0.0.1:$1/api/v1/auth/login" -H 'Content-Type: application/json' \
    -d "{\"email\":\"bench@brenmoor.bench\",\"password\":\"$2\"}" |
    python3 -c 'import json,sys;print(json.load(sys.stdin)["data"]["token"])'
}

# p99 FILE: requests a second, p99 and non-2xx answers of one wrk --latency run.
p99() {
  python3 - "$1" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
rps = float(re.search(r"Requests/sec:\s+([\d.]+)", text).group(1))
m = re.search(r"99%\s+([\d.]+)(us|ms|s)", text)
p99 = float(m.group(1)) * {"us": 0.001, "ms": 1.0, "s": 1000.0}[m.group(2)]
errors = re.search(r"Non-2xx or 3xx responses: (\d+)", text)
print(f"{rps:10.0f} req/s  p99 {p99:8.2f} ms  non-2xx {int(errors.group(1)) if errors else 0}")
PY
}

# start_office DATABASE PASSWORD [GENERATOR FLAGS...]: the generated office of a load benchmark,
# served. Generates it first (BENCH_TRIPS, BENCH_DAYS, BENCH_TRUCKS and the flags given) unless
# BENCH_GENERATE=0, folds SQLite's log into
# the file as a running office's would be, starts the service on BENCH_PORT or a free port with the
# bench superadmin, and signs in. Sets port, api, token and service_pid.
start_office() {
  local database="$1" password="$2" start
  shift 2
  if [ "${BENCH_GENERATE:-1}" = 1 ]; then
    start=$(date +%s)
    "$build/bench/fleet-bench-data" --database "$database" --users 1 \
      --trips "${BENCH_TRIPS:-1000000}" --days "${BENCH_DAYS:-1825}" --trucks "${BENCH_TRUCKS:-300}" "$@"
    echo "generated in $(( $(date +%s) - start )) s"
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
}

# The machine's load average, printed beside each figure.
load() { cut -d' ' -f1-3 /proc/loadavg; }

# serve_office: the generated office on BENCH_DATABASE (default a fresh SQLite file in `work`),
# with BENCH_PASSWORD or a random one; prints the load average it starts at.
serve_office() {
  database="${BENCH_DATABASE:-sqlite:$work/fleet.db}"
  password="${BENCH_PASSWORD:-$(head -c 12 /dev/urandom | base64 | tr -d '/+=')}"
  start_office "$database" "$password"
  echo "load average before: $(load)"
}
