#!/usr/bin/env bash
# Runs the recognition code under valgrind memcheck, so that reads of memory
# never written (which the address and undefined-behaviour sanitizers cannot
# see), invalid accesses and definite leaks show up:
#   - the test binaries of the selected ctest tests (default: labels idcard,
#     travel and mirrit), one valgrind process per test suite of a binary,
#     with the tests' own environment (the generated model);
#   - the model generator on a reduced workload (below);
#   - both renderers on one seed of every document kind and variant.
#   memcheck.sh [ctest selection]
# A selection (e.g. -R Permit) runs only the tests it selects, without the
# tools.
# Uses an existing build ($KORVAN_BUILD_DIR, default build/; built first when
# missing) and generates the model the tests read when it is missing. JOBS
# valgrind processes run at once (default: the number of processors). Logs go
# to $KORVAN_BUILD_DIR/memcheck-logs: NAME.out is a run's output, NAME.PID.vg
# valgrind's report of each process (forked children get their own). Prints
# one line per run (errors, exit status, seconds), errors per binary, and
# exits non-zero when any run reported an error or did not pass.
# Suppressions (scripts/memcheck.supp) cover third-party libraries only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVAN_BUILD_DIR:-$root/build}
jobs=${JOBS:-$(nproc)}
logs=$build/memcheck-logs
# A run stopped by this limit counts as failed: it means the subset below no
# longer fits the time the check is meant to take.
limit=${MEMCHECK_RUN_LIMIT:-1500}

with_tools=0
if (($# == 0)); then
  set -- -L 'idcard|travel|mirrit'
  with_tools=1
fi

# What is left out of the test binaries, and why: the accuracy sweeps, which
# read dozens to hundreds of rendered documents each through code that
# smaller tests of the same binaries read a few of. Under valgrind each would
# take longer than the rest of its binary together. Exact test names.
excluded=(
  # Every line kind of both faces in every variant over many seeds; the
  # lines are read by RenderedLinesTest and within the whole cards of the
  # flow tests, and every variant is drawn by the card renderer run below.
  RenderedLineKindsTest.LinesOfEveryKindAndVariantReadExactly
  # Newer cards over the reserved seeds; the same flow reads fronts and
  # backs, straight and upside down, on both scanners in
  # NewCardFlowTest.FrontsAndBacksStraightAndUpsideDownOnBothScanners.
  NewCardFlowTest.FieldAccuracyOnUnseenCards
  # Kind-1 cards over the reserved seeds; the same flow reads straight and
  # upside-down cards in Kind1CardFlowTest.StraightAndUpsideDownCardsGiveEveryField.
  Kind1CardFlowTest.FieldExactnessOverReservedSeeds
  # The held-out style sweeps (100 to 300 documents each): a few documents
  # of every style set and kind go through the same engine code in the
  # benchmark runs below, and the style drawing through the renderers'.
  VariedCardsTest.HeldOutStylesEveryFieldExact
  VariedCardsTest.TouchingPrintAndMingFaceEveryFieldExact
  HeldOutStylesTest.CodeStrips
  HeldOutStylesTest.PermitCodeSides
  HeldOutStylesTest.Td1Cards
  HeldOutStylesTest.PassportPagesCodeLines
  # Independently drawn cards and Chinese data pages (60 to 80 documents a
  # set): the same engine code reads the other renderers' documents in the
  # smaller tests and the benchmark runs below, and that renderer's drawing
  # runs in its own tests (mirrit_independent_renderer_tests).
  IndependentCardsTest.EveryFieldExactInEveryFace
  IndependentCardsTest.EveryFieldExactInNotoSerifCjkBold
  IndependentPagesTest.ChineseDataPagesEveryFieldExactInEveryFace
  IndependentPagesTest.ChineseDataPagesEveryFieldExactInNotoSerifCjkBold
  # The photographed code-line sets (60 strips or cards each, most read a
  # second time by the camera pass): one takes 25 minutes or more under
  # valgrind. The photographed strips ran under it once when the camera
  # pass was written, with no error; the keystoned sets still run here.
  KeystonedCodeLinesTest.PhotographedCodeStrips
  KeystonedCodeLinesTest.PhotographedTd1Cards
)

if [[ ! -f $build/CTestTestfile.cmake ]]; then
  bash "$root/scripts/build.sh"
fi
command -v valgrind > /dev/null || {
  echo "memcheck: valgrind is missing (bash scripts/install-deps.sh installs it)" >&2
  exit 2
}

# libjpeg-turbo's vector routines make memcheck report reads of bytes never
# written in libjpeg's own row buffers, carried into the decoded pixels (its
# plain C routines give none, and the library is not ours to fix): under
# memcheck it runs the C routines.
export JSIMD_FORCENONE=1

rm -rf "$logs"
mkdir -p "$logs"

# One line per run, tab-separated: name, working folder, the number of
# environment settings, the settings, then the command. A test binary gets
# one run per test suite (its selected tests of that suite), and one per test
# for the tests that read through the model, so the slow ones spread over
# the processors; the line of the model fixture, if the selection holds tests
# that need it, goes to $logs/model-fixture.
(cd "$build" && ctest --show-only=json-v1 "$@") | EXCLUDED="${excluded[*]}" LOGS="$logs" python3 -c '
import json, os, sys
excluded = set(os.environ["EXCLUDED"].split())
logs = os.environ["LOGS"]
units = {}
fixture = None
needs_model = False
tests = json.load(sys.stdin)["tests"]
for test in tests:
    command = test.get("command") or []
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    if "mirrit_generated_model" in props.get("FIXTURES_SETUP", []):
        fixture = (props.get("WORKING_DIRECTORY", "."), command)
        continue
    if "mirrit_generated_model" in props.get("FIXTURES_REQUIRED", []):
        needs_model = True
    filters = [a for a in command if a.startswith("--gtest_filter=")]
    if not filters:
        continue
    name = filters[0][len("--gtest_filter="):]
    if name in excluded:
        continue
    # A test that reads through the whole model takes seconds natively:
    # those get a run each, the rest one run per test suite.
    if "mirrit_generated_model" in props.get("FIXTURES_REQUIRED", []):
        part = name.replace("/", "_")
    else:
        part = name.split(".")[0].replace("/", "_")
    key = (command[0], part)
    unit = units.setdefault(key, {"folder": props.get("WORKING_DIRECTORY", "."),
                                  "env": props.get("ENVIRONMENT", []), "tests": [],
                                  "model": "mirrit_generated_model" in props.get("FIXTURES_REQUIRED", [])})
    unit["tests"].append(name)
if fixture and needs_model:
    with open(os.path.join(logs, "model-fixture"), "w") as f:
        print("\t".join([fixture[0]] + fixture[1]), file=f)
# The runs that read through the model first: they take longest.
for (binary, part), unit in sorted(units.items(), key=lambda u: (not u[1]["model"], u[0])):
    line = [os.path.basename(binary) + "." + part, unit["folder"], str(len(unit["env"]))] + unit["env"]
    line += [binary, "--gtest_filter=" + ":".join(unit["tests"])]
    print("\t".join(line))
' > "$logs/tests"

# The tools, on workloads that take every code path but not every class or
# seed: the generator renders 40 of its hanzi classes (the rest get blank
# prototypes, as in the generator's own small-model tests) on two threads;
# the renderers draw one seed of each kind and variant they have; the
# benchmarks read a few cards of every face and documents of every kind in
# the tuning and held-out styles through the generated model.
tools=$build/tools
# The folder the model fixture writes (its command's first argument).
model=$build/generated-model
[[ -s $logs/model-fixture ]] && model=$(cut -f3 "$logs/model-fixture")
{
if ((with_tools)); then
  printf '%s\t%s\t0\t%s\n' mirrit_model_generator "$logs" \
    "$tools/model_generator/mirrit_model_generator"$'\t'"$logs/model"$'\t--threads\t2\t--hanzi-limit\t40'
  for face in kind1 kind2-front kind2-back; do
    printf '%s\t%s\t0\t%s\n' "mirrit_card_renderer.$face" "$logs" \
      "$tools/card_renderer/mirrit_card_renderer"$'\t'"$logs/cards"$'\t--face\t'"$face"$'\t--variant\tall\t--lines'
  done
  printf '%s\t%s\t0\t%s\n' mirrit_travel_renderer.documents "$logs" \
    "$tools/travel_renderer/mirrit_travel_renderer"$'\t'"$logs/travel"$'\t--kind\tall\t--variant\tall\t--specimens'
  for variant in straight skew upside_down; do
    printf '%s\t%s\t0\t%s\n' "mirrit_travel_renderer.chinese_page_$variant" "$logs" \
      "$tools/travel_renderer/mirrit_travel_renderer"$'\t'"$logs/travel"$'\t--kind\tchinese_page\t--variant\t'"$variant"
  done
  for style in tuning heldout heldout-touching ming; do
    printf '%s\t%s\t0\t%s\n' "mirrit_idcard_bench.$style" "$logs" \
      "$tools/idcard_bench/mirrit_idcard_bench"$'\t4\t--face\tall\t--style\t'"$style"$'\t--no-tesseract\t--data\t'"$model"
  done
  for style in tuning held-out; do
    printf '%s\t%s\t0\t%s\n' "mirrit_travel_benchmark.$style" "$logs" \
      "$tools/travel_benchmark/mirrit_travel_benchmark"$'\t'"$model"$'\t--styles\t'"$style"$'\t--documents\t4'
  done
  for card in card6 card7 card8 card9; do
    printf '%s\t%s\t0\t%s\n' "mirrit_travel_renderer.$card" "$logs" \
      "$tools/travel_renderer/mirrit_travel_renderer"$'\t'"$logs/travel"$'\t--kind\t'"$card"
  done
fi
} > "$logs/tools"

if [[ -s $logs/model-fixture ]]; then
  IFS=$'\t' read -r -a fixture < "$logs/model-fixture"
  echo "== generating the model the tests read (natively)"
  (cd "${fixture[0]}" && "${fixture[@]:1}") > "$logs/model-fixture.out" 2>&1 || {
    echo "memcheck: the model could not be generated; see $logs/model-fixture.out" >&2
    exit 1
  }
fi

run_one() {
  local root=$1 logs=$2 limit=$3 line=$4
  local fields name folder count
  IFS=$'\t' read -r -a fields <<< "$line"
  name=${fields[0]}
  folder=${fields[1]}
  count=${fields[2]}
  local env=("${fields[@]:3:count}") command=("${fields[@]:3+count}")
  local status=0 TIMEFORMAT='%0R %0U'
  { time (cd "$folder" && env "${env[@]}" timeout --foreground --kill-after=30 "$limit" valgrind --tool=memcheck --error-exitcode=99 \
    --track-origins=yes --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --num-callers=40 --suppressions="$root/scripts/memcheck.supp" --log-file="$logs/$name.%p.vg" \
    "${command[@]}" > "$logs/$name.out" 2>&1); } 2> "$logs/$name.time" || status=$?
  # Errors as valgrind sums them up; a process stopped before its summary
  # counts the errors it reported.
  local errors=0 file count
  for file in "$logs/$name".*.vg; do
    [[ -e $file ]] || continue
    count=$(sed -n 's/.*ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' "$file")
    [[ -n $count ]] || count=$(grep -c '^==[0-9]*== [0-9A-Z].*\(uninitialised\|Invalid\|definitely lost\|Mismatched\|overlap\|Syscall\)' "$file" || true)
    errors=$((errors + count))
  done
  local wall cpu
  read -r wall cpu < "$logs/$name.time"
  printf '%-90s %6s errors  exit %3s  %5ss  %5ss cpu\n' "$name" "$errors" "$status" "$wall" "$cpu"
}
export -f run_one

# Longest first, so that no slow run starts last: by the processor time each
# run took under memcheck the last time (kept in $build/memcheck-costs), else
# by its tests' time in ctest's last run, else the tools and the runs that
# read through the model first.
LOGS="$logs" COSTS="$build/memcheck-costs" CTEST_COSTS="$build/Testing/Temporary/CTestCostData.txt" python3 -c '
import os
logs = os.environ["LOGS"]
def table(path, name_field, value_field, fields):
    found = {}
    if os.path.exists(path):
        for line in open(path):
            p = line.split()
            if len(p) == fields:
                found[p[name_field]] = float(p[value_field])
    return found
memcheck = table(os.environ["COSTS"], 0, 1, 2)
ctest = table(os.environ["CTEST_COSTS"], 0, 2, 3)
def cost(line):
    f = line.split("\t")
    if f[0] in memcheck:
        return memcheck[f[0]]
    if f[-1].startswith("--gtest_filter="):
        # memcheck takes some 30 times as long as the native run
        return 30 * sum(ctest.get(t, 0.0) for t in f[-1][len("--gtest_filter="):].split(":"))
    return 0.0
lines = [l for name in ("tools", "tests") for l in open(os.path.join(logs, name)) if l.strip()]
lines.sort(key=cost, reverse=True)
with open(os.path.join(logs, "runs"), "w") as out:
    out.writelines(lines)
'

runs=$(wc -l < "$logs/runs")
echo "== $runs runs under valgrind memcheck, $jobs at once; logs in $logs"
start=$SECONDS
tr '\n' '\0' < "$logs/runs" |
  xargs -0 -P "$jobs" -I{} bash -c 'run_one "$@"' _ "$root" "$logs" "$limit" {} | tee "$logs/summary"

echo "== errors per binary"
awk '{ split($1, p, "."); e[p[1]] += $2; if ($5 != 0) bad[p[1]]++; n[p[1]]++ }
     END { for (b in n) printf "%-50s %4d runs %6d errors %3d failed\n", b, n[b], e[b], bad[b] }' \
  "$logs/summary" | sort
errors=$(awk '{ n += $2 } END { print n + 0 }' "$logs/summary")
failed=$(awk '$5 != 0' "$logs/summary" | wc -l)
# The processor time of each run, for the order of the next.
{
  [[ -f $build/memcheck-costs ]] && cat "$build/memcheck-costs"
  awk '{ print $1, $7 + 0 }' "$logs/summary"
} | awk '{ cost[$1] = $2 } END { for (n in cost) print n, cost[n] }' > "$build/memcheck-costs.new"
mv "$build/memcheck-costs.new" "$build/memcheck-costs"
cpu=$(awk '{ n += $7 } END { print n + 0 }' "$logs/summary")
longest=$(sort -k7 -n "$logs/summary" | tail -n 1 | awk '{ print $1, $7 + 0 }')
echo "memcheck: $runs runs in $((SECONDS - start)) s ($cpu s of processor time, the longest run $longest s), $errors errors, $failed runs failed"
((errors == 0 && failed == 0))
