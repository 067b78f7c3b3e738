#!/usr/bin/env bash
# One entry point for people and CI:
#   tools/numi.sh run     build everything and start numi from its installation tree
#   tools/numi.sh test    build everything and run every test
#   tools/numi.sh bench   build everything and print the benchmark figures
#   tools/numi.sh package build everything and make build/numi_VERSION_ARCH.deb, checked by lintian
#   tools/numi.sh sanitize  the tests under ASan + UBSan and each fuzz target for a minute
#                           (in build-asan/, with clang)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = sanitize ]; then exec bash tools/sanitize.sh; fi
bash tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUMI_WERROR="${NUMI_WERROR:-OFF}" >/dev/null
cmake --build build -j"$(nproc)"
case "${1:-run}" in
  run)
    # Language and voice folders are looked up from the current directory.
    cd build/numi && exec ./numi ;;
  test)
    cd build && ctest --output-on-failure ;;
  bench)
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
