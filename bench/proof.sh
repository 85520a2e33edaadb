#!/usr/bin/env bash
# Proof benchmark (bench_proof): the Selected list of 100 installed
# families and the current family Noto Sans CJK JP written as PDF, each
# against a bare QPdfWriter drawing the same texts, on the offscreen
# platform. The PDFs are kept in DIR when one is given.
#   bench/proof.sh [runs] [DIR]     BUILD_DIR=build-x: another build
set -euo pipefail
source "$(dirname "$0")/offscreen.sh"
BIN=$(bench_binary bench_proof) || exit 1
echo "== installed fonts: $(installed_fonts)"
"$BIN" --runs "${1:-3}" ${2:+--out "$2"}
