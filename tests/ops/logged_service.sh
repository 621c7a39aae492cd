#!/usr/bin/env bash
# Stands in for fleet-service in the contract checks that log_secrets.py runs: notes the
# secrets the check hands the service (FLEET_*PASSWORD*, FLEET_*TOKEN*) in FLEET_SECRETS_FILE
# and appends everything the service logs to FLEET_LOG_FILE.
set -euo pipefail
env | sed -n 's/^FLEET_[A-Z_]*\(PASSWORD\|TOKEN\)[A-Z_]*=//p' >>"$FLEET_SECRETS_FILE"
exec "$FLEET_REAL_SERVICE" "$@" 2>>"$FLEET_LOG_FILE"
