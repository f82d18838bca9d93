#!/usr/bin/env bash
# Times one tick of the guest-register bridge at hotel scale.
#
#   bash scripts/tavik-benchmark.sh <build dir> [N] [engine...]
#
# For each engine (sqlite, postgres; both by default) fills a fresh hotel
# database with N departures of the last day (JQZDHJ, `timestamp` column)
# and a SQLite police database with N check-ins of the last day (jb_tab),
# runs tavik for one tick (TAVIK_TICKS=1, offscreen) and prints how long the
# export and the import took, with the counts that show the tick was whole:
# packages in the drop folder, markers in WZTavik, rows in jqgasj.
#
# The first tick starts one timer interval (5 s) after the program; the export
# is timed from then to the police record-count line (so it includes the
# program's start-up, the hotel connection and the police connection), the
# import from that line to the end of the program. N defaults to 10000.
#
# PostgreSQL runs in a private cluster (scripts/pg-harness.sh) with fsync on,
# as a production server runs; KORVAN_BENCH_PG_FSYNC=off runs it as the test
# suite does. SQLite files live under $TMPDIR (default /tmp);
# KORVAN_BENCH_SQLITE_OPTIONS adds driver options to the SQLite hotel's
# connection (e.g. "JournalMode=WAL").
set -euo pipefail

build=${1:?usage: tavik-benchmark.sh <build dir> [N] [sqlite|postgres ...]}
count=${2:-10000}
shift $(($# < 2 ? $# : 2))
engines=("$@")
[[ ${#engines[@]} -gt 0 ]] || engines=(sqlite postgres)
root=$(cd "$(dirname "$0")/.." && pwd)
tavik=$(cd "$build" 2>/dev/null && pwd)/guestbridge/tavik
[[ -x "$tavik" ]] || { echo "benchmark: $tavik not found; build the guestbridge folder first" >&2; exit 1; }
[[ "$count" =~ ^[0-9]+$ && "$count" -gt 0 ]] || { echo "benchmark: N must be a positive number" >&2; exit 1; }
for tool in sqlite3 python3 iconv; do
  command -v "$tool" >/dev/null || { echo "benchmark: $tool is needed" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tavik-bench.XXXXXX")
pg_started=
cleanup() {
  [[ -n "$pg_started" ]] && pg_harness_stop
  rm -rf "$work"
}
trap cleanup EXIT

hotel_schema() {  # $1: the date-time column type
  cat <<SQL
create table JQZDHJ (ID integer, jqtfbz varchar(2), JQLIQI $1, JQFAHA varchar(40),
                     jqzjhm varchar(30), jqzhwm varchar(60), jqxibi varchar(4), jqjigu varchar(60));
create table WZTavik (JQDATE $1, JQHJID integer);
create table jqgasj (jqname varchar(60), jqzjhm varchar(30), jqdizh varchar(120), jqrzsj varchar(14),
                     jqzkls varchar(30), jqfaha varchar(20), jqzjlb varchar(4), JQJIQM varchar(50));
SQL
}

# N departures spread over the last 20 hours, a few milliseconds apart.
fill_sqlite_hotel() {
  { hotel_schema timestamp
    cat <<SQL
with recursive n(i) as (select 1 union all select i + 1 from n where i < $count)
insert into JQZDHJ select i, '1',
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-20 hours', printf('+%.3f seconds', i * 7.001)),
  printf('%d', 1000 + i % 800), printf('330302199001%06d', i), '张三' || i, '男', '浙江温州' from n;
SQL
  } | sqlite3 "$1"
}

fill_pg_hotel() {
  { hotel_schema timestamp
    cat <<SQL
insert into JQZDHJ select i, '1',
  localtimestamp(3) - interval '20 hours' + i * interval '7001 milliseconds',
  (1000 + i % 800)::text, '330302199001' || lpad(i::text, 6, '0'), '张三' || i, '男', '浙江温州'
  from generate_series(1, $count) i;
SQL
  } | "${PG_HARNESS_RUN_AS[@]}" "$PG_HARNESS_BIN/psql" -q -v ON_ERROR_STOP=1 -h 127.0.0.1 \
      -p "$KORVAN_TEST_PG_PORT" -U kor -d "$1" >/dev/null
}

fill_police() {
  sqlite3 "$1" <<SQL
create table jb_tab (fh text, xm text, xm1 text, xm2 text, sfzh text, rzsj timestamp,
                     zklsh text, zz text, zjlx text);
with recursive n(i) as (select 1 union all select i + 1 from n where i < $count)
insert into jb_tab select printf('%d', 2000 + i % 800), '李四' || i, '', '', printf('330302198501%06d', i),
  strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-20 hours', printf('+%d seconds', i * 7)),
  printf('%08d', i), '浙江省温州市鹿城区', '11' from n;
SQL
}

write_udl() {  # $1: folder, $2: the OLE DB string
  { printf '\xff\xfe'
    printf '[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n%s\r\n' "$2" | iconv -f UTF-8 -t UTF-16LE
  } >"$1/KORVAN.udl"
}

# Prints "<marker count> <imported count>" of the hotel database.
sqlite_counts() {
  sqlite3 "$1" "select (select count(*) from WZTavik) || ' ' || (select count(*) from jqgasj)"
}
pg_counts() {
  "${PG_HARNESS_RUN_AS[@]}" "$PG_HARNESS_BIN/psql" -At -h 127.0.0.1 -p "$KORVAN_TEST_PG_PORT" -U kor -d "$1" \
    -c "select (select count(*) from WZTavik) || ' ' || (select count(*) from jqgasj)"
}

run_engine() {
  local engine=$1 host=$work/$1
  mkdir -p "$host/drop" "$host/run"
  chmod 700 "$host/run"
  fill_police "$host/police.db"
  case $engine in
    sqlite)
      fill_sqlite_hotel "$host/hotel.db"
      write_udl "$host" "Provider=MSDASQL;Driver=SQLite3;Database=$host/hotel.db${KORVAN_BENCH_SQLITE_OPTIONS:+;$KORVAN_BENCH_SQLITE_OPTIONS}"
      ;;
    postgres)
      "${PG_HARNESS_RUN_AS[@]}" "$PG_HARNESS_BIN/psql" -q -h 127.0.0.1 -p "$KORVAN_TEST_PG_PORT" -U postgres \
        -d postgres -c "create database tavik_bench owner kor" >/dev/null
      fill_pg_hotel tavik_bench
      write_udl "$host" "Provider=MSDASQL;Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=$KORVAN_TEST_PG_PORT;Database=tavik_bench"
      ;;
    *) echo "benchmark: unknown engine $engine" >&2; return 1 ;;
  esac
  printf '[Tavik]\r\nXMLPATH=%s/\r\nGaxtPath=%s\r\n' "$host/drop" "$host/police.db" >"$host/Tavik.INF"

  local start end status=0
  start=$(date +%s.%N)
  (
    cd "$host"
    KORVAN_HOST_DIR=$host TAVIK_TICKS=1 TAVIK_POLICE_DRIVER=SQLite3 QT_QPA_PLATFORM=offscreen \
      XDG_RUNTIME_DIR=$host/run ${KORVAN_BENCH_WRAP:-} "$tavik" >"$host/log.txt" 2>"$host/err.txt"
  ) || status=$?
  end=$(date +%s.%N)

  local counts
  if [[ $engine == sqlite ]]; then counts=$(sqlite_counts "$host/hotel.db"); else counts=$(pg_counts tavik_bench); fi
  local packages
  packages=$(find "$host/drop" -maxdepth 1 -name 'LGY*.XML' | wc -l)
  python3 - "$engine" "$count" "$start" "$end" "$status" "$packages" $counts "$host/log.txt" <<'PY'
import sys, datetime
engine, n, start, end, status, packages, markers, imported, log = sys.argv[1:]
start, end = float(start), float(end)
split = None
for line in open(log, encoding="utf-8", errors="replace"):
    if "记录数" in line:
        stamp = datetime.datetime.strptime(line[:23], "%Y-%m-%d %H:%M:%S:%f")
        split = stamp.timestamp()
        break
interval = 5.0  # the timer's interval: the first tick starts after it
export = f"{split - start - interval:7.2f} s" if split else "      ?"
imp = f"{end - split:7.2f} s" if split else "      ?"
print(f"{engine:9} N={n:>6}  export {export}  import {imp}  tick {end - start - interval:7.2f} s  "
      f"exit {status}  packages {packages}  markers {markers}  imported {imported}")
PY
  if [[ $status -ne 0 ]]; then sed 's/^/    /' "$host/err.txt" | head -n 5; fi
}

for engine in "${engines[@]}"; do
  if [[ $engine == postgres && -z "$pg_started" ]]; then
    source "$root/scripts/pg-harness.sh"
    PG_HARNESS_FSYNC=${KORVAN_BENCH_PG_FSYNC:-on} pg_harness_start >/dev/null
    pg_started=1
  fi
  run_engine "$engine"
done
