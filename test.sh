#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs the whole test suite.
#   ./test.sh             RelWithDebInfo build in build/
#   ./test.sh --sanitize  ASan + UBSan Debug build in build-asan/
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

source ./packages.sh

# Locale tests need a German locale (decimal comma) to prove that command text ignores it.
ensure_german_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "warning: de_DE.UTF-8 not generated"
}

build_dir=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
  cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DZOLVANE_SANITIZE=ON -DZOLVANE_BUILD_BENCH=OFF)
fi

install_missing
ensure_german_locale
# A new build folder uses Ninja (an existing one keeps its generator).
CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}" cmake -S . -B "$build_dir" "${cmake_args[@]}"
cmake --build "$build_dir" -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" -LE bench --output-on-failure --no-tests=error -j"$(nproc)"
