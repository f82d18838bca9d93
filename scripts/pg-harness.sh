#!/usr/bin/env bash
# A private PostgreSQL cluster for the tests.
#   source scripts/pg-harness.sh; pg_harness_start; ...; pg_harness_stop
# pg_harness_start creates a cluster in a temporary folder owned by the
# postgres user (the server refuses to run as root), listening only on
# 127.0.0.1 on a free port, creates the login the deliverables force and a
# test database, and exports KORVAN_TEST_PG_DSN (an ODBC connection string);
# the login KORVAN_TEST_PG_PASSWORD_USER must give KORVAN_TEST_PG_PASSWORD.
# pg_harness_stop stops the server and removes the folder.
# PG_HARNESS_FSYNC=on keeps the server's disk syncs (default off: tests only).

pg_harness_start() {
  local bindir
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [[ -z "$bindir" ]]; then
    echo "pg-harness: PostgreSQL server binaries not found" >&2
    return 1
  fi
  PG_HARNESS_DIR=$(mktemp -d /tmp/korvan-pg.XXXXXX)
  chmod 755 "$PG_HARNESS_DIR"
  local run_as=()
  if [[ $(id -u) -eq 0 ]]; then
    chown postgres:postgres "$PG_HARNESS_DIR"
    run_as=(runuser -u postgres --)
  fi
  PG_HARNESS_RUN_AS=("${run_as[@]}")
  PG_HARNESS_BIN=$bindir
  local port
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
  "${run_as[@]}" "$bindir/initdb" -D "$PG_HARNESS_DIR/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
  # One login that must give its password, so that a wrong one can fail.
  "${run_as[@]}" sed -i '1i host all lunvar_pw 127.0.0.1/32 scram-sha-256' "$PG_HARNESS_DIR/data/pg_hba.conf"
  "${run_as[@]}" "$bindir/pg_ctl" -D "$PG_HARNESS_DIR/data" -l "$PG_HARNESS_DIR/server.log" -w \
    -o "-h 127.0.0.1 -p $port -k $PG_HARNESS_DIR -c fsync=${PG_HARNESS_FSYNC:-off} -c max_connections=200" start >/dev/null
  local user=${KORVAN_DB_USER:-kor} password=${KORVAN_DB_PASSWORD:-kor730528}
  "${run_as[@]}" "$bindir/psql" -q -h 127.0.0.1 -p "$port" -U postgres -d postgres \
    -c "create role \"$user\" login superuser password '$password'" \
    -c "create database korvan_test owner \"$user\"" \
    -c "create role lunvar_pw login password 'lunvar-test-pw'" \
    -c "create database lunvar_pw owner lunvar_pw" >/dev/null
  export KORVAN_TEST_PG_PORT=$port
  export KORVAN_TEST_PG_PASSWORD_USER=lunvar_pw KORVAN_TEST_PG_PASSWORD=lunvar-test-pw
  export KORVAN_TEST_PG_DSN="Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=$port;Database=korvan_test;"
  echo "pg-harness: PostgreSQL on 127.0.0.1:$port in $PG_HARNESS_DIR"
}

pg_harness_stop() {
  if [[ -n "${PG_HARNESS_DIR:-}" && -d "$PG_HARNESS_DIR" ]]; then
    "${PG_HARNESS_RUN_AS[@]}" "$PG_HARNESS_BIN/pg_ctl" -D "$PG_HARNESS_DIR/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$PG_HARNESS_DIR"
    PG_HARNESS_DIR=
  fi
}
