#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts the program.
#   ./run.sh              cut mode on the sample job (copied into the temporary folder when
#                         no transfer file of yours is there)
#   ./run.sh ARGS...      the program with these arguments instead, e.g. ./run.sh passermarks
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

source ./packages.sh

install_missing
# Configured once; a later build runs CMake again by itself when a CMake file changed. A new
# build folder uses Ninja, whose check of an unchanged tree takes well under a second.
if [ ! -f build/CMakeCache.txt ] || { [ ! -f build/build.ninja ] && [ ! -f build/Makefile ]; }; then
  CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}" cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# Only the program and what lies beside it; ./test.sh builds the tests, benchmarks and fuzzers.
cmake --build build -j"$(nproc)" --target zolvane_program_folder

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'MSG'
No display: the program needs a desktop to show its window.
Without one, start it under a virtual display:   xvfb-run -a ./run.sh   (Debian package xvfb)
or look at the windows the tests draw:           ctest --test-dir build -L screenshot
                                                 (PNG files under build/screenshots/)
MSG
  exit 1
fi

# The program's temporary folder (see README).
source ./platform/tempfolder/tempfolder.sh

if [ $# -eq 0 ]; then
  temp=$(temp_folder) || { echo "Nothing started." >&2; exit 1; }
  mine() { [ -f "$1" ] && [ ! -L "$1" ] && [ -O "$1" ]; }
  if ! mine "$temp/orbek.zvj" && ! mine "$temp/orbek.svg"; then
    if [ -e "$temp/orbek.zvj" ] || [ -L "$temp/orbek.zvj" ]; then
      echo "$temp/orbek.zvj belongs to another user (or is no plain file): not replaced; nothing started." >&2
      exit 1
    fi
    cp resources/samples/sample.zvj "$temp/orbek.zvj"
  fi
  set -- /cut
fi

exec build/app/zolvane "$@"
