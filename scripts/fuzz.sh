#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang, libFuzzer, ASan and UBSan) and runs each on
# its seeds, all at once. A target that crashes, hangs or leaks leaves its input in
# build/fuzz/findings/<target>/ and the script exits 1. docs/fuzzing.md tells more.
#
# Usage: bash scripts/fuzz.sh [--seconds S | --runs N] [TARGET...]
#   --seconds S   how long each target runs (default 20)
#   --runs N      or how many inputs each target runs (for the long runs by hand)
#   TARGET        only these targets (names as in fuzz/CMakeLists.txt, without fuzz_)
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=20)
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) limit=(-max_total_time="$2"); shift 2 ;;
    --runs) limit=(-runs="$2"); shift 2 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

out=build/fuzz/runs
rm -rf "$out"
pids=()
for target in "${targets[@]}"; do
  [ -x "build/fuzz/fuzz/fuzz_$target" ] || { echo "fuzz.sh: no target $target" >&2; exit 2; }
  # New inputs the run finds go to the build's own corpus; the committed seeds stay as they are.
  mkdir -p "$out/$target" "build/fuzz/corpus/$target" "build/fuzz/findings/$target"
  "build/fuzz/fuzz/fuzz_$target" "${limit[@]}" -timeout=20 -rss_limit_mb=3072 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$target/" \
    "build/fuzz/corpus/$target" "fuzz/corpus/$target" >"$out/$target/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$target/log" | tail -1)
  if [ "$status" -eq 0 ]; then
    echo "fuzz $target: ${runs:-?} runs, nothing found"
  else
    failed=1
    echo "fuzz $target: FOUND a fault after ${runs:-?} runs (exit $status); the input is in build/fuzz/findings/$target/"
    grep -E "^(==[0-9]+==ERROR|SUMMARY|.*runtime error)" "$out/$target/log" | head -5 || true
  fi
done
exit "$failed"
