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

# The value of the environment variable named $1 ignoring letter case, as the program looks it
# up: the exact spelling, then the upper-case one, then the first other spelling in sorted
# order; empty counts as unset.
lookup_ignoring_case() {
  local name=$1 upper=${1^^} key value
  for key in "$name" "$upper"; do
    value=${!key-}
    if [ -n "$value" ]; then printf '%s' "$value"; return 0; fi
  done
  while IFS= read -r key; do
    if [ "$key" != "$name" ] && [ "$key" != "$upper" ] && [ "${key^^}" = "$upper" ]; then
      value=${!key-}
      if [ -n "$value" ]; then printf '%s' "$value"; return 0; fi
    fi
  done < <(compgen -e | LC_ALL=C sort)
}

# The program's temporary folder (see README): TMPDIR, TMP or TEMP when it names an existing
# folder, else the private folder $XDG_RUNTIME_DIR/zolvane or /tmp/zolvane-<uid>, created with
# mode 0700 and used only when it is a real folder of this user that no one else can enter.
temp_folder() {
  local name value private
  for name in TMPDIR TMP TEMP; do
    value=$(lookup_ignoring_case "$name")
    if [ -n "$value" ] && [ -d "$value" ]; then
      realpath -m -s -- "$value"
      return 0
    fi
  done
  if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$XDG_RUNTIME_DIR" ]; then
    private=$(realpath -m -s -- "$XDG_RUNTIME_DIR/zolvane")
  else
    private=/tmp/zolvane-$(id -u)
  fi
  if [ ! -e "$private" ] && [ ! -L "$private" ]; then
    mkdir -m 700 -- "$private" 2>/dev/null || true
  fi
  if [ -L "$private" ]; then
    echo "The temporary folder $private cannot be used: it is a symbolic link." >&2
  elif [ ! -e "$private" ]; then
    echo "The temporary folder $private cannot be created." >&2
  elif [ ! -d "$private" ]; then
    echo "The temporary folder $private cannot be used: it is not a folder." >&2
  elif [ ! -O "$private" ]; then
    echo "The temporary folder $private cannot be used: it belongs to another user." >&2
  elif [ $(( 8#$(stat -c %a -- "$private") & 8#077 )) -ne 0 ]; then
    echo "The temporary folder $private cannot be used: other users have access to it." >&2
  else
    printf '%s' "$private"
    return 0
  fi
  return 1
}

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
