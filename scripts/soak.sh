#!/usr/bin/env bash
# The soak: seeded random taps, drags and keys (scripts/soak.py) played headless into the game,
# one run per seed, all at once. The seed also picks where a run starts: the main menu (and from
# there the store and the level select), a campaign level, or the zombie arena. A run passes when
# it ends with its summary line, exit 0 and no sanitizer report; a failing run prints the seed
# and the command that plays it again, exactly (headless runs are deterministic).
#
# Usage: bash scripts/soak.sh [--seconds S] [--quellmark PATH] SEED...
#   --seconds S      game seconds per run (default 3600: an hour)
#   --quellmark PATH the executable (default: the ASan build's, else the default build's)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=3600
quellmark=build/asan/app/quellmark
[ -x "$quellmark" ] || quellmark=build/default/app/quellmark
seeds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --quellmark) quellmark=$2; shift 2 ;;
    -*) echo "soak.sh: unknown option $1" >&2; exit 2 ;;
    *) seeds+=("$1"); shift ;;
  esac
done
[ ${#seeds[@]} -gt 0 ] || { echo "soak.sh: give at least one seed" >&2; exit 2; }
[ -x "$quellmark" ] || { echo "soak.sh: no executable $quellmark (build it first)" >&2; exit 2; }

# The campaign's levels, from the gameplay scene's level list (an empty slot is not built yet).
mapfile -t levels < <(python3 -c '
import json
scene = json.load(open("assets/scenes/GamePlay.json"))
for root in scene["objects"]:
    for component in root.get("components", []):
        if component["type"] == "GameController":
            for i, level in enumerate(component["fields"]["levels"]):
                if level is not None:
                    print(i + 1)')

start_of() {
  local seed=$1
  case $((seed % 3)) in
    0) echo "" ;;
    1) echo "--level ${levels[$(((seed / 3) % ${#levels[@]}))]}" ;;
    2) echo "--mode Zombies --level 1" ;;
  esac
}

out=$(mktemp -d "${TMPDIR:-/tmp}/qm-soak-XXXXXX")
trap 'rm -rf "$out"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
pids=()
for seed in "${seeds[@]}"; do
  python3 scripts/soak.py "$seed" "$seconds" >"$out/$seed.jsonl"
  # shellcheck disable=SC2046
  "$quellmark" --headless $(start_of "$seed") --seed "$seed" --seconds "$seconds" \
    --script "$out/$seed.jsonl" --data-dir "$out/data-$seed" >"$out/$seed.out" 2>"$out/$seed.err" &
  pids+=($!)
done

failed=0
for i in "${!seeds[@]}"; do
  seed=${seeds[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  summary=$(grep '^summary ' "$out/$seed.out" || true)
  if [ "$status" -eq 0 ] && [ -n "$summary" ] &&
     ! grep -qE 'AddressSanitizer|LeakSanitizer|runtime error' "$out/$seed.err"; then
    echo "soak $seed ($(start_of "$seed" | sed 's/^$/main menu/')): $summary"
  else
    failed=1
    echo "soak $seed: FAILED (exit $status). Again: python3 scripts/soak.py $seed $seconds > s.jsonl &&" \
      "$quellmark --headless $(start_of "$seed") --seed $seed --seconds $seconds --script s.jsonl" \
      "--data-dir \$(mktemp -d)"
    grep -vE '^\[(debug|info|warning)\]' "$out/$seed.err" | head -5 || true
  fi
done
exit "$failed"
