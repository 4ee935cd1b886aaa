#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang in build-fuzz/ and runs each for a bounded time on a
# scratch copy of its corpus. A crash, leak, timeout or property failure fails the run and
# prints the reproducer's path and bytes (base64) for regress/<target>/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

FUZZ_PACKAGES=(clang libclang-rt-14-dev)
SECONDS_PER_TARGET="${FUZZ_SECONDS:-60}"

missing=()
for p in "${FUZZ_PACKAGES[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if ! { $sudo apt-get update && $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"; }; then
    echo "fuzzing skipped: clang not available"
    exit 0
  fi
fi
if ! command -v clang++ >/dev/null; then
  echo "fuzzing skipped: clang not available"
  exit 0
fi

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DZOLVANE_FUZZ=ON
cmake --build build-fuzz --target zolvane_fuzz_targets -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export QT_QPA_PLATFORM=offscreen
export QT_LOGGING_RULES="zolvane.*=false"

failed=0
while read -r name exe; do
  [ -n "$name" ] || continue
  scratch=$(mktemp -d)
  artifacts=$(mktemp -d)
  [ -d "tests/fuzz/corpus/$name" ] && cp -r "tests/fuzz/corpus/$name/." "$scratch/"
  dict=()
  [ -f "tests/fuzz/$name.dict" ] && dict=(-dict="tests/fuzz/$name.dict")
  # Further libFuzzer options of a target, one a line ("#" starts a comment).
  options=()
  [ -f "tests/fuzz/$name.options" ] && mapfile -t options < <(grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "tests/fuzz/$name.options")
  echo "== fuzzing $name for ${SECONDS_PER_TARGET}s"
  log=$(mktemp)
  set +e
  # -max_len: also the limit that tests/fuzz/fuzzdriver.cpp holds every committed input to.
  "$exe" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
         -print_final_stats=1 "${dict[@]}" "${options[@]}" -artifact_prefix="$artifacts/" "$scratch" >"$log" 2>&1
  rc=$?
  set -e
  tail -n 30 "$log"
  rm -f "$log"
  if [ $rc -ne 0 ] || [ -n "$(ls -A "$artifacts")" ]; then
    failed=1
    echo "FUZZ FAILURE in $name (exit $rc)"
    for f in "$artifacts"/*; do
      echo "FUZZ FINDING in $name: $f"
      base64 -w0 "$f"; echo
    done
  else
    echo "$name: no finding"
  fi
  rm -rf "$scratch" "$artifacts"
done < build-fuzz/fuzz-targets.txt

exit $failed
