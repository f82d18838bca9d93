#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang and libFuzzer (address and
# undefined-behaviour sanitizers) in their own build folder and runs them.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS (default 60) is the time each target runs; 0 replays the committed
# corpora (fuzz/corpus/<target>/) once and stops. TARGET names (e.g.
# image_bmp) restrict the run; by default every fuzz/*.cpp with a fuzz entry
# point runs. At most KORVAN_FUZZ_JOBS (default 2) targets run at a time,
# one process each.
#
# Build folder: build-fuzz/ (or $KORVAN_FUZZ_BUILD_DIR). Inputs found while
# fuzzing go to <build>/corpus/<target>/, findings (crash-, leak-, timeout-,
# oom- files) to <build>/findings/<target>/, each target's log to
# <build>/logs/<target>.log. An input that runs over 2 seconds is a finding,
# and so is one that makes the process allocate over 2 GiB.
#
# Prints per target: executions, coverage (edges and features), corpus size
# and findings. Exits non-zero when any target found something or failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVAN_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
jobs=${KORVAN_FUZZ_JOBS:-2}
if ! [[ $seconds =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi

bash "$root/scripts/install-deps.sh" fuzz

targets=("$@")
if ((${#targets[@]} == 0)); then
  mapfile -t targets < <(grep -l 'LLVMFuzzerTestOneInput' "$root"/fuzz/*.cpp | xargs -n1 basename | sed 's/\.cpp$//' | sort)
fi

# -O1 keeps the targets fast while leaving the library's own assertions on.
cmake -S "$root" -B "$build" -G Ninja -DKORVAN_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
cmake --build "$build" -j"$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}") >"$build/build.log" 2>&1 || {
  tail -n 40 "$build/build.log" >&2
  exit 1
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

run_target() {
  local target=$1 seconds=$2 root=$3 build=$4
  local binary=$build/fuzz/fuzz_$target seeds=$root/fuzz/corpus/$target
  local work=$build/corpus/$target findings=$build/findings/$target log=$build/logs/$target.log
  mkdir -p "$seeds" "$work" "$findings" "$build/logs"
  touch "$log.start"
  local common=(-timeout=2 -rss_limit_mb=2048 -malloc_limit_mb=2048 -print_final_stats=1
                -artifact_prefix="$findings/")
  if ((seconds == 0)); then
    "$binary" "${common[@]}" -runs=0 "$seeds" >"$log" 2>&1
  else
    "$binary" "${common[@]}" -max_total_time="$seconds" "$work" "$seeds" >"$log" 2>&1
  fi
}
export -f run_target

status=0
rm -f "$build/failed"
printf '%s\n' "${targets[@]}" |
  xargs -P "$jobs" -I{} bash -c 'run_target "$1" "$2" "$3" "$4" || echo "$1" >>"$4/failed"' _ {} "$seconds" "$root" "$build" ||
  status=1

printf '%-20s %12s %8s %8s %8s %s\n' target executions edges features corpus findings
for target in "${targets[@]}"; do
  log=$build/logs/$target.log
  executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || true)
  coverage=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$log" | tail -n 1 || true)
  edges=$(awk '{print $2}' <<<"$coverage")
  features=$(awk '{print $4}' <<<"$coverage")
  corpus=$(awk '{print $6}' <<<"$coverage")
  found=$(find "$build/findings/$target" -maxdepth 1 -type f \
            \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) -newer "$log.start" 2>/dev/null |
          wc -l || true)
  if grep -q "^$target\$" "$build/failed" 2>/dev/null; then
    status=1
    found="${found:-0} (failed: $({ grep -Eo 'ERROR: [A-Za-z]+[^ ]*[: ]+[^ ]+.*' "$log" || tail -n 1 "$log"; } | head -n 1 | cut -c1-70))"
  fi
  printf '%-20s %12s %8s %8s %8s %s\n' "$target" "${executions:--}" "${edges:--}" "${features:--}" "${corpus:--}" "${found:-0}"
done
rm -f "$build/failed"
exit $status
