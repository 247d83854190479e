#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# only those that are missing. Never asks anything.
set -euo pipefail
PKGS=(build-essential cmake pkg-config ccache qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
      libsqlite3-dev sqlite3 libsqlitecpp-dev libpq-dev postgresql libsodium-dev libzint-dev libxlsxwriter-dev libx11-dev
      libbenchmark-dev fonts-dejavu-core xvfb xauth poppler-utils dpkg-dev lintian desktop-file-utils)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Instalando: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo -n"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
