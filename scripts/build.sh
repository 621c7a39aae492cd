#!/usr/bin/env bash
# Configures (once) and builds the whole tree into build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
# One compiler cache for every build folder of the tree (build/, a bench or helper folder).
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
# Lets the cache serve files compiled with a precompiled header.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# As many compilers as the CPUs this process may use, but no more than the memory can hold: a
# folder's unity file takes up to about 1.2 GB to compile, and a machine that runs out kills them.
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-}"
if [ -z "$jobs" ]; then
  available_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
  by_memory=$(( available_kb / 1200000 ))
  jobs=$(nproc)
  [ "$by_memory" -lt "$jobs" ] && jobs=$by_memory
  [ "$jobs" -lt 1 ] && jobs=1
fi
cmake --build build -j"$jobs"
