#!/usr/bin/env bash
# One entry point for people and CI:
#   tools/numi.sh run     build the program and its content and start numi from its installation tree
#   tools/numi.sh test    build everything and run every test
#   tools/numi.sh bench   build everything and print the benchmark figures
#   tools/numi.sh bench --peers [WxH] [rounds]   numi beside TuxMath and GCompris, when installed
#   tools/numi.sh package build everything and make build/numi_VERSION_ARCH.deb, checked by lintian
#   tools/numi.sh sanitize  the tests under ASan + UBSan and each fuzz target for a minute
#                           (in build-asan/, with clang)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = sanitize ]; then exec bash tools/sanitize.sh; fi
bash tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUMI_WERROR="${NUMI_WERROR:-OFF}" >/dev/null
# Starting numi needs only the program and its content; the rest (tests, tools) is built for the
# other commands.
if [ "${1:-run}" = run ]; then
  cmake --build build -j"$(nproc)" --target numi assets
else
  cmake --build build -j"$(nproc)"
fi
case "${1:-run}" in
  run)
    cd build/numi && exec ./numi ;;
  test)
    # The screen tests run on a virtual clock and share nothing but the installation tree.
    cd build && ctest --output-on-failure -j"$(nproc)" ;;
  bench)
    # Beside TuxMath and GCompris, probed from outside the same way: tools/peers.sh [WxH] [rounds].
    if [ "${2:-}" = --peers ]; then shift 2; exec bash tools/peers.sh "$@"; fi
    # The progress store's files go into build/, on the disk numi's own would be on.
    build/bench/numi_progress_bench build
    build/bench/numi_report_bench build
    exec build/bench/numi_bench ;;
  package)
    # Stripped, with its dependencies from dpkg-shlibdeps; errors from lintian fail the command.
    (cd build && cpack -G DEB >/dev/null)
    deb="build/numi_$(build/numi/numi --version | cut -d' ' -f2)_$(dpkg --print-architecture).deb"
    echo "$deb"
    lintian --fail-on error "$deb" ;;
  *)
    echo "usage: $0 run|test|bench|package|sanitize" >&2; exit 2 ;;
esac
