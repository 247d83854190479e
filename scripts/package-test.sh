#!/usr/bin/env bash
# Installs the package built by scripts/package.sh as a shop would and tries
# it: --version, a new working folder, a headless report, the first start from
# the menu (no --workdir), an upgrade to a newer package that keeps the sale,
# and the removal that leaves the working folder. Needs root (or sudo without
# a password); skips, saying so, when the machine already has the package.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! sudo -n true 2>/dev/null; then
    echo "package-test: sin permisos de administrador, no se instala el paquete"
    exit 0
  fi
  SUDO="sudo -n"
fi
if dpkg-query -W -f='${Status}' trivanta 2>/dev/null | grep -q "install ok installed"; then
  echo "package-test: este equipo ya tiene trivanta instalado; no se toca"
  exit 0
fi
fail() { echo "package-test: $*" >&2; exit 1; }
install_deb() { DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "$1" >/dev/null; }

TRV_PACKAGE_RELEASE=1 scripts/package.sh >/dev/null
first=$PWD/$(ls dist/trivanta_*-1_amd64.deb)
TRV_PACKAGE_RELEASE=2 scripts/package.sh >/dev/null
second=$PWD/$(ls dist/trivanta_*-2_amd64.deb)
version=$(sed -n 's/^project(Trivanta VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

tmp=$(mktemp -d)
cleanup() {
  $SUDO apt-get remove -y -qq trivanta >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share"
mkdir -p "$HOME"
cd "$tmp"

install_deb "$first"
[ "$(command -v trivanta)" = /usr/bin/trivanta ] || fail "trivanta no quedó en /usr/bin"
[ "$(trivanta --version)" = "Trivanta $version" ] || fail "trivanta --version: $(trivanta --version)"
trivanta --help | grep -q -- "--workdir" || fail "--help no lista --workdir"

trivanta --setup tienda --demo >/dev/null || fail "--setup"
trivanta --workdir tienda --report products --out productos.pdf || fail "--report products"
[ -s productos.pdf ] || fail "el reporte quedó vacío"

# Started from the menu: the user's own folder, prepared the first time.
QT_QPA_PLATFORM=offscreen timeout 10 trivanta >"$tmp/start.log" 2>&1 && fail "el programa terminó solo" || true
shop="$XDG_DATA_HOME/Trivanta"
[ -f "$shop/BD/comidas.sqlite" ] && [ -f "$shop/Consultas.txt" ] || { cat "$tmp/start.log"; ls -la "$shop" "$XDG_DATA_HOME" || true; fail "no se preparó $shop"; }

# A sale of the old version survives the upgrade.
sqlite3 "$shop/BD/comidas.sqlite" \
  "INSERT INTO ventas (cod, usuario_idusuario, cliente_cedula, fecha, hora, descuento, total, sub, IVA, pago, pagado, cambio)
   VALUES (41, 1, '0', '2026-12-14', '10:00:00', 0, 5000, 4310.34, 689.66, 'Efectivo', 5000, 0);"
install_deb "$second"
[ "$(dpkg-query -W -f='${Version}' trivanta)" = "$version-2" ] || fail "la actualización no quedó instalada"
[ "$(sqlite3 "$shop/BD/comidas.sqlite" 'SELECT total FROM ventas WHERE cod = 41')" = 5000 ] || fail "la venta no sobrevivió"
trivanta --report sales --from 2026-12-14 --to 2026-12-14 --out ventas.csv || fail "--report sales"
grep -q "5000\|5.000" ventas.csv || fail "la venta no aparece en el reporte"

$SUDO apt-get remove -y -qq trivanta >/dev/null
[ ! -e /usr/bin/trivanta ] || fail "apt-get remove dejó /usr/bin/trivanta"
[ -f "$shop/BD/comidas.sqlite" ] || fail "apt-get remove se llevó la carpeta de trabajo"
echo "package-test: $first y $second instalados, actualizados y quitados; la carpeta de trabajo sigue"
