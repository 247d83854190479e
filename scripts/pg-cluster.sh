#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, on a unix socket in a folder
# of its own (no TCP port).
#   scripts/pg-cluster.sh start DIR   starts it; writes the libpq connection
#                                     string to DIR/conexion and prints it
#   scripts/pg-cluster.sh stop DIR    stops it and removes DIR
# initdb refuses to run as root: as root the cluster belongs to the user
# "trivantapg" (created when missing). Without PostgreSQL's programs nothing
# is started, DIR/conexion stays absent, and the script still succeeds: the
# tests that need a server then skip.
set -uo pipefail
cmd="${1:-}"
dir="${2:-}"
if [ -z "$cmd" ] || [ -z "$dir" ]; then
  echo "Uso: $0 start|stop CARPETA" >&2
  exit 2
fi
bin=""
for d in /usr/lib/postgresql/*/bin; do
  [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ] && bin="$d"
done
runas=()
owner="$(id -un)"
if [ "$(id -u)" -eq 0 ]; then
  owner=trivantapg
  runas=(runuser -u "$owner" --)
fi

case "$cmd" in
start)
  rm -f "$dir/conexion"
  if [ -z "$bin" ]; then
    echo "PostgreSQL no está instalado: las pruebas con servidor se omiten" >&2
    exit 0
  fi
  if [ -f "$dir/data/postmaster.pid" ]; then
    "${runas[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  if [ "$(id -u)" -eq 0 ] && ! id "$owner" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$owner" || exit 0
  fi
  mkdir -p "$dir" && chmod 700 "$dir"
  [ "$(id -u)" -eq 0 ] && chown "$owner" "$dir"
  if ! "${runas[@]}" "$bin/initdb" -D "$dir/data" -U "$owner" -A trust -E UTF8 --locale=C.UTF-8 \
      >"$dir/initdb.log" 2>&1; then
    echo "initdb falló; vea $dir/initdb.log" >&2
    exit 0
  fi
  # Small and quick: no TCP, no durability wait (a test cluster only).
  if ! "${runas[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=60 -c shared_buffers=16MB" \
      start >/dev/null 2>&1; then
    echo "El servidor de prueba no arrancó; vea $dir/server.log" >&2
    exit 0
  fi
  echo "host=$dir user=$owner dbname=postgres" >"$dir/conexion"
  cat "$dir/conexion"
  ;;
stop)
  if [ -n "$bin" ] && [ -f "$dir/data/postmaster.pid" ]; then
    "${runas[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  ;;
*)
  echo "Uso: $0 start|stop CARPETA" >&2
  exit 2
  ;;
esac
exit 0
