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
cmake --build build -j"$(nproc)"
