#!/usr/bin/env bash
# The whole test suite once more under AddressSanitizer and UndefinedBehaviorSanitizer, then each
# libFuzzer target of fuzz/ for FUZZ_SECONDS seconds (60 unless set), starting from its seeds.
# Fails on any sanitizer report, crash, leak or hang. Builds with Debian's clang in build-asan/;
# what the fuzzers find is kept in build-asan/fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh sanitize
seconds="${FUZZ_SECONDS:-60}"
# The build runs the instrumented generator of the installation tree too.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
build=build-asan
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUMI_FUZZ=ON -DNUMI_LAYER_CHECK=OFF \
  -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j2

(cd "$build" && ctest --output-on-failure -j"$(nproc)")

mkdir -p "$build/fuzz-artifacts"
failed=0
for target in ini_file text_encoding language_catalogue icon_reader picture metafile rtf picture_fine rich_text \
    settings_store; do
  corpus="$build/fuzz-corpus/$target"
  log="$build/fuzz-$target.log"
  mkdir -p "$corpus"
  # New inputs go to the first folder, so the seeds in fuzz/ stay as they are committed.
  if timeout -s KILL $((seconds + 120)) "$build/fuzz/fuzz_$target" "$corpus" "fuzz/${target}_seeds" \
       -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
       -artifact_prefix="$build/fuzz-artifacts/$target-" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    echo "fuzz $target: clean, $runs runs in ${seconds}s, $speed per second"
  else
    echo "fuzz $target: FAILED (log $log)"
    tail -n 60 "$log"
    failed=1
  fi
done
exit "$failed"
