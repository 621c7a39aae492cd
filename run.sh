#!/usr/bin/env bash
# Runs the desktop program against a local fleet service on the embedded SQLite database in var/.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"
scripts/deps.sh
scripts/build.sh

mkdir -p var
chmod 700 var
port="${FLEET_PORT:-8765}"
cred="var/first-superadmin.txt"
first_run=0
if [ ! -f var/fleet.db ] && [ -z "${FLEET_ADMIN_PASSWORD:-}" ]; then
  first_run=1
  export FLEET_ADMIN_EMAIL="${FLEET_ADMIN_EMAIL:-admin@brenmoor.local}"
  export FLEET_ADMIN_NAME="${FLEET_ADMIN_NAME:-Office Superadmin}"
  FLEET_ADMIN_PASSWORD="$(head -c 18 /dev/urandom | base64 | tr -d '/+=')"
  export FLEET_ADMIN_PASSWORD
  (umask 077; printf 'email: %s\npassword: %s\n' "$FLEET_ADMIN_EMAIL" "$FLEET_ADMIN_PASSWORD" > "$cred")
fi

demo=()
[ "$first_run" -eq 1 ] && demo=(--demo-data)
build/server/fleet-service --listen "127.0.0.1:$port" --database "sqlite:var/fleet.db" "${demo[@]}" &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true' EXIT

if [ "$first_run" -eq 1 ]; then
  echo "First run: a superadmin was created."
  cat "$cred"
  echo "(kept in $cred, readable only by you)"
else
  echo "Sign-in details of the first superadmin are in $cred"
fi

for _ in $(seq 1 50); do
  curl -s -o /dev/null "http://127.0.0.1:$port/api/v1/health" && break
  sleep 0.1
done

BRENMOOR_SERVICE_URL="${BRENMOOR_SERVICE_URL:-http://127.0.0.1:$port/api/v1}" build/client/brenmoor
