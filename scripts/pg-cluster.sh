# Starts and stops a throwaway PostgreSQL cluster for the service tests.
# Sourced by test.sh; exports FLEET_TEST_PG_URL while the cluster runs.

pg_cluster_start() {
  local bindir
  bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
  if [ -z "$bindir" ]; then
    echo "PostgreSQL binaries not found; PostgreSQL service tests will be skipped" >&2
    return 0
  fi
  PG_TMP="$(mktemp -d /tmp/fleet-pg.XXXXXX)"
  chmod 755 "$PG_TMP"
  local port=$((20000 + RANDOM % 10000))
  local as=()
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$PG_TMP"
    as=(runuser -u postgres --)
  fi
  "${as[@]}" "$bindir/initdb" -D "$PG_TMP/data" -A trust -U fleet >/dev/null
  "${as[@]}" "$bindir/pg_ctl" -D "$PG_TMP/data" -l "$PG_TMP/log" -w \
    -o "-p $port -k $PG_TMP -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null
  PG_BINDIR="$bindir"
  PG_AS=("${as[@]}")
  export FLEET_TEST_PG_URL="postgresql://fleet@127.0.0.1:$port/postgres"
  echo "PostgreSQL test cluster on port $port"
}

pg_cluster_stop() {
  if [ -n "${PG_TMP:-}" ]; then
    "${PG_AS[@]}" "$PG_BINDIR/pg_ctl" -D "$PG_TMP/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$PG_TMP"
  fi
}
