#!/usr/bin/env bash
# Builds the Debian package dist/trivanta_<version>-<release>_amd64.deb with
# CPack from build/, then checks it with lintian (no error allowed) and the
# desktop entry with desktop-file-validate.
# TRV_PACKAGE_RELEASE sets the Debian revision (default 1).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
cmake build -DCMAKE_INSTALL_PREFIX=/usr -DTRV_PACKAGE_RELEASE="${TRV_PACKAGE_RELEASE:-1}" >/dev/null
cmake --build build --target trivanta trivanta_docs -j"$(nproc)" >/dev/null
mkdir -p dist
(cd build && cpack -G DEB -B "$PWD/../dist" >/dev/null)
rm -rf dist/_CPack_Packages
deb=$(ls -t dist/trivanta_*_amd64.deb | head -n 1)
desktop-file-validate packaging/trivanta.desktop
# lintian prints what it finds; any error ("E:") fails the package.
report=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "running with root privileges" || true)
[ -n "$report" ] && echo "$report"
if echo "$report" | grep -q '^E:'; then
  echo "lintian encontró errores en $deb" >&2
  exit 1
fi
echo "$deb"
