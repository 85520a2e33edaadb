#!/usr/bin/env bash
# Builds the libFuzzer target with clang (ASan + UBSan) in its own build
# folder and runs it: first over every kept regression, then fuzzing from the
# seeds for a while.
#   tests/fuzz/run_fuzzer.sh <build-dir> <seconds> <seed-dir>... [-- libFuzzer options]
# Needs clang and libclang-rt-14-dev (libFuzzer and the sanitizer runtimes).
# A crash leaves its input in <build-dir>/artifacts/; copy it into
# tests/fuzz/regressions/ so that the test suite replays it from then on.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 3 ] || { echo "usage: $0 <build-dir> <seconds> <seed-dir>... [-- options]" >&2; exit 2; }
build=$1 seconds=$2
shift 2
seeds=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do seeds+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
extra=("$@")

cxx=${FUZZ_CXX:-clang++}
command -v "$cxx" >/dev/null || { echo "$0: $cxx not found (install clang and libclang-rt-14-dev)" >&2; exit 1; }
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here/clang" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build.configure.log" 2>&1 \
    || { cat "$build.configure.log" >&2; exit 1; }
fi
cmake --build "$build" -j"${FUZZ_BUILD_JOBS:-2}"

mkdir -p "$build/corpus" "$build/artifacts"
options=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=1
         -dict="$here/sfnt.dict" -artifact_prefix="$build/artifacts/")

mapfile -t kept < <(find "$here/regressions" -type f ! -name 'README*' | sort)
if [ ${#kept[@]} -gt 0 ]; then
  echo "replaying ${#kept[@]} kept regressions"
  "$build/fuzz_names" "${options[@]}" "${kept[@]}"
fi

echo "fuzzing for $seconds s from ${seeds[*]}"
"$build/fuzz_names" "${options[@]}" -max_total_time="$seconds" "${extra[@]}" "$build/corpus" "${seeds[@]}"
