#!/usr/bin/env bash
# Configures (once) and builds into build/. With CI=true warnings are errors.
# "scripts/build.sh --asan" builds into build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer instead.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache finds the same files again from any clone of the project.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1
dir=build
opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--asan" ]; then
  dir=build-asan
  opts+=(-DTRV_SANITIZE=ON)
fi
if [ "${CI:-}" = "true" ]; then
  opts+=(-DTRV_WERROR=ON)
fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" "${opts[@]}" >/dev/null
else
  cmake "$dir" "${opts[@]}" >/dev/null
fi
cmake --build "$dir" -j"$(nproc)"
