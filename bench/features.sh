#!/usr/bin/env bash
# Features and axes benchmark (bench_features): a setting's step redraws the
# Zoom ladder, against a bare HarfBuzz shape-and-fill loop, on the variable
# fixture and the machine's Noto faces; opening the panel for 100 features.
#   bench/features.sh [steps] [FONTFILE[:INDEX][|TEXT]...]     BUILD_DIR=build-x: another build
set -euo pipefail
source "$(dirname "$0")/offscreen.sh"
BIN=$(bench_binary bench_features) || exit 1
steps=${1:-200}
shift || true
"$BIN" --steps "$steps" "$@"
