#!/usr/bin/env bash
# The campaign played back to back, headless: each level 1 to 20 with its committed input script
# (the script that wins it, or the one that plays it in tests; a level with neither is left to
# itself for 20 s). Per level: the frames' median, 99th percentile and longest wall-clock
# milliseconds (quellmark --bench-frames), the virtual seconds played, the wall seconds they took and
# the real-time factor (virtual over wall seconds); then the campaign's totals. Figures to
# watch, not limits.
# Usage: bash bench/campaign-run.sh [build folder, default build/default]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# The script that plays level N: the generated winning script first, then the level's own.
script_of() {
  local won="tests/data/app/levels/level$1-won.jsonl"
  if [[ -f "$won" ]]; then echo "$won"; return; fi
  case "$1" in
    1) echo tests/data/app/aimed-burst-played.jsonl ;;
    9) echo tests/data/app/supply-depot-played.jsonl ;;
    10) echo tests/data/app/depot-level-played.jsonl ;;
    11) echo tests/data/app/yard-level-played.jsonl ;;
    12) echo tests/data/app/squad-level-played.jsonl ;;
    13) echo tests/data/app/tactical-level-played.jsonl ;;
  esac
}

printf '%-6s %-16s %10s %10s %10s %9s %8s %9s  %s\n' level result median_ms p99_ms max_ms virtual_s wall_s realtime script
total_wall=0
total_virtual=0
for level in $(seq 1 20); do
  script="$(script_of "$level")"
  args=(--headless --bench-frames --level "$level" --data-dir "$data/$level")
  if [[ -n "$script" ]]; then args+=(--script "$script"); else args+=(--seconds 20); fi
  start=$(date +%s.%N)
  out="$("$build/app/quellmark" "${args[@]}")"
  end=$(date +%s.%N)
  bench="$(grep '^bench ' <<<"$out")"
  summary="$(grep '^summary ' <<<"$out")"
  field() { grep -o "$1=[^ ]*" <<<"$2" | cut -d= -f2; }
  wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
  virtual=$(field seconds "$summary")
  printf '%-6s %-16s %10s %10s %10s %9s %8s %9s  %s\n' "$level" "$(field result "$summary" )" \
    "$(field median_ms "$bench")" "$(field p99_ms "$bench")" "$(field max_ms "$bench")" \
    "$virtual" "$wall" "$(awk -v v="$virtual" -v w="$wall" 'BEGIN { printf "%.0fx", v / w }')" \
    "${script:-none, 20 s}"
  total_wall=$(awk -v a="$total_wall" -v b="$wall" 'BEGIN { print a + b }')
  total_virtual=$(awk -v a="$total_virtual" -v b="$virtual" 'BEGIN { print a + b }')
done
awk -v v="$total_virtual" -v w="$total_wall" \
  'BEGIN { printf "campaign: %.1f virtual seconds in %.2f wall seconds, real-time factor %.0fx\n", v, w, v / w }'
