#!/usr/bin/env bash
# Frame timings of whole levels played headless (quellmark --bench): the median, 99th
# percentile and longest frame in wall-clock milliseconds, and how the frame divides between
# physics, navigation, the game's components and the engine's other services. Campaign level 1
# and, once the game has it, the zombie arena. Figures to watch, not limits.
# Usage: bash bench/frame-timings.sh [build folder, default build/default] [seconds, default 30]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
seconds="${2:-30}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
run() {
  echo "== $*"
  "$build/app/quellmark" --headless --bench --seconds "$seconds" --data-dir "$data" "$@" | grep '^bench '
}
run --level 1
if grep -q '"GamePlayZombies"' assets/scenes/scenes.json; then
  run --mode Zombies --level 1
fi
