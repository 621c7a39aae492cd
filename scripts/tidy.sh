#!/usr/bin/env bash
# Runs clang-tidy on the given files (default: C++ files changed against main; --all: every file).
# clang-tidy cannot read GCC's precompiled headers and needs a command per file rather than per
# folder, so it uses a compile database of its own, configured without precompiled headers and
# unity batches (configuring is enough: nothing is built).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
if [ ! -f build-tidy/compile_commands.json ] ||
   ! grep -q '^BRENMOOR_UNITY:BOOL=OFF' build-tidy/CMakeCache.txt; then
  cmake -S . -B build-tidy -G Ninja -DBRENMOOR_PRECOMPILE=OFF -DBRENMOOR_UNITY=OFF >/dev/null
fi
files=("$@")
if [ "${1:-}" = --all ]; then
  # The whole tree, a file a core: about 35 CPU-minutes, so it runs on demand rather than in the
  # suite (the suite checks the formatting of the whole tree instead).
  mapfile -t files < <(git ls-files 'common/*.cpp' 'server/*.cpp' 'client/*.cpp' 'tests/*.cpp' 'bench/*.cpp')
  run-clang-tidy -p build-tidy -quiet -j "$(nproc)" "${files[@]}" 2>&1 |
    grep -E '^[^ ].*(warning|error):' | sed 's/\x1b\[[0-9;]*m//g' | sort -u || echo "clang-tidy: clean"
  exit 0
fi
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(git diff --name-only --diff-filter=AM main -- '*.cpp' || true)
fi
[ ${#files[@]} -eq 0 ] && { echo "nothing to check"; exit 0; }
clang-tidy -p build-tidy --quiet "${files[@]}" 2>&1 | grep -E '^[^ ].*(warning|error):' || echo "clang-tidy: clean"
