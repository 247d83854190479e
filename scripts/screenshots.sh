#!/usr/bin/env bash
# Saves a picture of every window into docs/screenshots/<width>x<height>/ at
# 1024x768, 1366x768 and 1920x1080, each on its own virtual screen (Xvfb), on
# a copy of the demo working folder (prepared by ./run.sh or here).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
nice cmake --build build -j2 --target trivanta trivanta_screenshots
if [ ! -d demo ]; then
  QT_QPA_PLATFORM=offscreen build/trivanta --setup demo --demo
fi
command -v xvfb-run >/dev/null || { echo "Falta xvfb-run (paquete xvfb)."; exit 1; }

sizes="${*:-1024x768 1366x768 1920x1080}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in $sizes; do
  rm -rf "$work/demo"
  cp -r demo "$work/demo"
  out="docs/screenshots/$size"
  rm -rf "$out"
  mkdir -p "$out"
  echo "== $size"
  env -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 xvfb-run -a -s "-screen 0 ${size}x24" \
    build/trivanta_screenshots --workdir "$work/demo" --out "$out"
done
