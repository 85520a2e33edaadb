#!/usr/bin/env bash
# Memory of opening the desktop's Noto CJK collections (or the files given):
# Quillmere's owner of opened files against Qt alone, in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target bench_collections >/dev/null
export QT_QPA_PLATFORM=offscreen
build/bench_collections --bare "$@"
build/bench_collections "$@"
