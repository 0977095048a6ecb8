#!/usr/bin/env bash
# Builds the game and runs it. Extra arguments go to the game: bash scripts/play.sh --help
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target quellmark
# With no options the game starts where a player would: the start-up screen, then the main
# menu (the scene list's start).
exec ./build/default/app/quellmark "$@"
