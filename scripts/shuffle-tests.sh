#!/usr/bin/env bash
# Runs every GoogleTest binary of an existing build whole, twice: once in
# order and once with --gtest_shuffle --gtest_repeat=3, with the private
# PostgreSQL server, so tests that leak state into each other show up (ctest
# runs each test in a process of its own and cannot see that).
# Extra arguments select tests as for ctest (e.g. -L common); JOBS binaries
# run at once (default 4). Prints one line per failing run and a summary;
# the logs of failing runs stay in $KORVAN_BUILD_DIR/shuffle-logs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVAN_BUILD_DIR:-$root/build}
jobs=${JOBS:-4}
logs=$build/shuffle-logs

source "$root/scripts/pg-harness.sh"
trap pg_harness_stop EXIT
pg_harness_start
export KORVAN_REQUIRE_PG=1
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"

rm -rf "$logs"
mkdir -p "$logs"
# One line per binary: working folder, binary, then its ctest environment
# (every test of a binary shares it), separated by tabs.
(cd "$build" && ctest --show-only=json-v1 "$@") | python3 -c '
import json, sys
seen = {}
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command") or []
    if not command or not any(a.startswith("--gtest_filter") for a in command):
        continue
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    seen.setdefault(command[0], (props.get("WORKING_DIRECTORY", "."), props.get("ENVIRONMENT", [])))
for binary, (folder, env) in sorted(seen.items()):
    print("\t".join([folder, binary] + env))
' > "$logs/binaries"

run_one() {
  local logs=$1 line=$2
  local folder binary
  IFS=$'\t' read -r -a fields <<< "$line"
  folder=${fields[0]}
  binary=${fields[1]}
  local name
  name=$(basename "$binary")
  local mode status=0
  for mode in whole shuffled; do
    local args=()
    [[ $mode == shuffled ]] && args=(--gtest_shuffle --gtest_repeat=3)
    if ! (cd "$folder" && env "${fields[@]:2}" timeout 900 "$binary" "${args[@]}") \
        > "$logs/$name.$mode.log" 2>&1; then
      local seed
      seed=$(grep -m1 -o 'seed of [0-9]*' "$logs/$name.$mode.log" || true)
      echo "FAIL $name ($mode${seed:+, $seed})"
      status=1
    else
      rm -f "$logs/$name.$mode.log"
    fi
  done
  return $status
}
export -f run_one

total=$(wc -l < "$logs/binaries")
failed=0
if ! tr '\n' '\0' < "$logs/binaries" | xargs -0 -P "$jobs" -I{} bash -c 'run_one "$1" "$2"' _ "$logs" {}; then
  failed=1
fi
failures=$(find "$logs" -name '*.log' | wc -l)
echo "shuffle-tests: $total test binaries, $failures failing runs"
exit $failed
