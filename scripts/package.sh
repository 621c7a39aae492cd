#!/usr/bin/env bash
# Makes the Debian packages from the build in build/: brenmoor first, then fleet-service, which
# publishes brenmoor's package under /downloads/. Then runs lintian over both when it is there.
# Usage: scripts/package.sh [--no-build]     Packages land in build/packages/ (or the
# packages/ folder of BRENMOOR_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
if [ "${1:-}" != "--no-build" ]; then
  scripts/build.sh
fi
build=${BRENMOOR_BUILD_DIR:-build}
out=$build/packages
rm -rf "$out" "$build"/packaging/downloads/*
mkdir -p "$out"
cpack --config "$build"/packaging/cpack-program.cmake >"$build"/packaging/cpack-program.log ||
  { cat "$build"/packaging/cpack-program.log; exit 1; }
program=$(ls "$out"/brenmoor_*.deb)
cp "$program" "$build"/packaging/downloads/
cpack --config "$build"/packaging/cpack-service.cmake >"$build"/packaging/cpack-service.log ||
  { cat "$build"/packaging/cpack-service.log; exit 1; }
rm -rf "$out/_CPack_Packages"
ls -l "$out"/*.deb
if command -v lintian >/dev/null; then
  # Errors fail the script; warnings are printed (README.md says which remain and why).
  lintian --fail-on error "$out"/*.deb
fi
# The desktop entry and the AppStream data, by their own checkers where they are installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate packaging/program/com.brenmoorlogistics.desktop.desktop
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$build"/packaging/com.brenmoorlogistics.desktop.metainfo.xml
fi
