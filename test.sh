#!/usr/bin/env bash
# Installs what is missing, builds and runs every test on the offscreen platform,
# then tries the Debian package (scripts/package-test.sh).
# "./test.sh --asan" (or TRV_ASAN=1) then runs the whole suite a second time,
# built with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
# The .deb built, installed, upgraded and removed (as root or with sudo).
scripts/package-test.sh
if [ "${1:-}" = "--asan" ] || [ "${TRV_ASAN:-}" = "1" ]; then
  scripts/build.sh --asan
  # Qt and the font libraries keep caches until the process ends: leak
  # reports would be theirs, not the program's.
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 900)
fi
