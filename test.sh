#!/usr/bin/env bash
# Builds everything and runs every test: unit, service (SQLite and PostgreSQL), client and end-to-end.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"
scripts/deps.sh
scripts/build.sh

# shellcheck source=scripts/pg-cluster.sh
source scripts/pg-cluster.sh
pg_cluster_start
trap pg_cluster_stop EXIT

export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j2 "$@"
