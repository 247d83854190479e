#!/usr/bin/env bash
# Installs what is missing, builds, prepares the demo working folder demo/
# (once) and starts the program there.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh
if [ ! -d demo ]; then
  QT_QPA_PLATFORM=offscreen build/trivanta --setup demo --demo
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No hay pantalla (DISPLAY): ejecute 'xvfb-run -a ./run.sh' o defina DISPLAY."
  exit 1
fi
exec build/trivanta --workdir demo "$@"
