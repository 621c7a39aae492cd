#!/usr/bin/env bash
# Lints the OpenAPI document given with Spectral's OpenAPI rules (and ours); any warning fails.
# Exits 77 (skipped) when scripts/deps.sh could not install the linter.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
spectral="$here/node_modules/.bin/spectral"
if [ ! -x "$spectral" ] || ! cmp -s "$here/package-lock.json" "$here/node_modules/.installed-from-lock"; then
  echo "the OpenAPI linter is not installed (scripts/deps.sh could not reach the npm registry)"
  exit 77
fi
exec "$spectral" lint --fail-severity warn --ruleset "$here/.spectral.yaml" "$1"
