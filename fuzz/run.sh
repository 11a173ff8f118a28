#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) in BUILD and
# runs each for SECONDS, all at once, from the seed corpus in fuzz/corpus.
# An input that runs longer than TIMEOUT seconds (10 unless the environment
# sets it) is a failure too: a hang is reported, not waited for.
# New inputs go to BUILD/fuzz-corpus/<target>; an input that makes a target
# fail is left as BUILD/fuzz-artifacts/<target>-crash-... and the script
# exits 1. It first installs clang and its libFuzzer runtime when they are
# missing, and builds with warnings as errors, as CI does.
#   fuzz/run.sh [BUILD [SECONDS]]     (defaults: build-fuzz, 30)
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh clang libclang-rt-14-dev
# Absolute paths: the command line target works in a scratch folder of its own.
build=$(realpath -m "${1:-build-fuzz}")
seconds=${2:-30}
timeout=${TIMEOUT:-10}
targets=(scanner datafile import dates chart commandline)

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTS_FUZZ=ON -DTS_WERROR=ON -DBUILD_TESTING=OFF \
  -DTS_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzzers

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
mkdir -p "$build/fuzz-artifacts"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/fuzz-corpus/$target"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout="$timeout" -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/$target-" "$build/fuzz-corpus/$target" "$PWD/fuzz/corpus/$target" \
    >"$build/fuzz-artifacts/$target.log" 2>&1 &
  pids+=("$!")
done
status=0
i=0
for target in "${targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz_$target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$build/fuzz-artifacts/$target.log")"
  else
    echo "fuzz_$target FAILED; the log and the input are in $build/fuzz-artifacts:" >&2
    tail -n 30 "$build/fuzz-artifacts/$target.log" >&2
    status=1
  fi
  i=$((i + 1))
done
exit $status
