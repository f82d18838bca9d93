#!/usr/bin/env bash
# Runs lunvar_bench against the private test PostgreSQL: starts it, writes a
# user DSN (in a private temporary file) for the login the tests use, runs
# the benchmark and removes everything again.
#   bash sqltool/bench/run.sh [extra DSN lines, e.g. UseDeclareFetch=1]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KORVAN_BUILD_DIR:-$root/build}
source "$root/scripts/pg-harness.sh"
dir=$(mktemp -d /tmp/lunvar-bench.XXXXXX)
trap 'pg_harness_stop; rm -rf "$dir"' EXIT
pg_harness_start
umask 077
{
  echo "[lunvar_bench]"
  echo "Driver=PostgreSQL Unicode"
  echo "Servername=127.0.0.1"
  echo "Port=$KORVAN_TEST_PG_PORT"
  echo "Database=korvan_test"
  echo "Username=${KORVAN_DB_USER:-kor}"
  echo "Password=${KORVAN_DB_PASSWORD:-kor730528}"
  for line in "$@"; do echo "$line"; done
} > "$dir/odbc.ini"
ODBCINI="$dir/odbc.ini" QT_QPA_PLATFORM=offscreen "$build/sqltool/lunvar_bench" lunvar_bench
