#!/usr/bin/env bash
# Throughput of one service instance and of two behind nginx on one PostgreSQL database,
# measured one after the other in one run with wrk (reads of an item, stock-ins of one item and
# stock-ins spread over 50),
# after the scale-out checks of tests/ops/scale_out.py have passed on the same set-up.
#   bench/service/scale_out.sh [build-dir]        BENCH_SECONDS (default 10) per figure
# Starts a throwaway PostgreSQL cluster unless FLEET_TEST_PG_URL names one.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
command -v wrk >/dev/null || { echo "needs wrk: apt-get install wrk" >&2; exit 2; }
if [ -z "${FLEET_TEST_PG_URL:-}" ]; then
  # shellcheck source=scripts/pg-cluster.sh
  source "$root/scripts/pg-cluster.sh"
  pg_cluster_start
  trap pg_cluster_stop EXIT
fi
python3 "$root/tests/ops/scale_out.py" --service "$build/server/fleet-service" \
  --bench "${BENCH_SECONDS:-10}"
