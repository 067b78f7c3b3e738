#!/usr/bin/env bash
# Builds the metafile fuzz target with clang, libFuzzer, AddressSanitizer and UBSan, standalone
# (only the player, the writer for the seeds and the code page helper), and runs it on the seed
# corpus for FUZZ_SECONDS (default 60). Usage: fuzz/build_metafile_fuzz.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src="$here/../src"
out=${1:-"$here/../build-fuzz"}
mkdir -p "$out/corpus"
flags=(-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$src")
deps=$(pkg-config --cflags --libs pangocairo)
# shellcheck disable=SC2086
clang++ "${flags[@]}" "$here/metafile_fuzz.cpp" "$src/formats/metafile.cpp" "$src/platform/text_encoding.cpp" \
  $deps -o "$out/metafile_fuzz"
# The seeds in the repository are written by this tool; writing them again keeps them current.
# shellcheck disable=SC2086
clang++ -std=c++17 -O1 -I"$src" "$here/make_metafile_seeds.cpp" "$src/formats/metafile_writer.cpp" -o "$out/make_metafile_seeds"
"$out/make_metafile_seeds" "$here/corpus/metafile"
cp "$here"/corpus/metafile/* "$out/corpus/"
LSAN_OPTIONS="suppressions=$here/metafile_lsan.supp:print_suppressions=0" \
  "$out/metafile_fuzz" -max_total_time="${FUZZ_SECONDS:-60}" -max_len=65536 -rss_limit_mb=2560 -timeout=10 "$out/corpus"
