#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite,
# with a private PostgreSQL server for the database tests.
# Extra arguments go to ctest (e.g. -L keslo). A run without arguments then
# replays the fuzz corpora (scripts/fuzz.sh 0), so every past finding stays
# fixed; the replay runs whether or not ctest passed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVAN_BUILD_DIR:-$root/build}

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" ${KORVAN_CMAKE_ARGS:-}

source "$root/scripts/pg-harness.sh"
trap pg_harness_stop EXIT
pg_harness_start
# Database tests fail, rather than skip, when their server is missing.
export KORVAN_REQUIRE_PG=1
export QT_QPA_PLATFORM=offscreen
# Sanitizer builds: ignore leaks inside third-party libraries only.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"

# A failing ctest must not hide the corpus replay: both run, both are
# reported, and either failing fails the script.
# Without a selection: every test but the valgrind run (label memcheck).
selection=("$@")
((${#selection[@]})) || selection=(-LE memcheck)
ctest_rc=0
(cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 300 "${selection[@]}") || ctest_rc=$?
fuzz_rc=0
if (($# == 0)); then
  echo "== fuzz corpus replay"
  bash "$root/scripts/fuzz.sh" 0 || fuzz_rc=$?
  echo "== ctest: $( ((ctest_rc == 0)) && echo passed || echo "FAILED ($ctest_rc)"), fuzz corpus replay: $( ((fuzz_rc == 0)) && echo passed || echo "FAILED ($fuzz_rc)")"
fi
((ctest_rc == 0 && fuzz_rc == 0))
