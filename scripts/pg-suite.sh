#!/usr/bin/env bash
# Runs one test program with the data of its working folders on the
# throwaway PostgreSQL server instead of SQLite (TRV_TEST_ENGINE, see
# tests/domainkit.h).
#   scripts/pg-suite.sh CONEXION PROGRAMA [ARGUMENTOS...]
# CONEXION is the file scripts/pg-cluster.sh writes. Without it there is no
# server: the script says so and ends with 77, which ctest counts as skipped.
set -uo pipefail
file="${1:-}"
if [ -z "$file" ] || [ "$#" -lt 2 ]; then
  echo "Uso: $0 CONEXION PROGRAMA [ARGUMENTOS...]" >&2
  exit 2
fi
shift
if [ ! -s "$file" ]; then
  echo "Sin servidor PostgreSQL de prueba ($file no existe): se omite"
  exit 77
fi
export TRV_TEST_ENGINE=postgresql TRV_TEST_PG_FILE="$file"
exec "$@"
