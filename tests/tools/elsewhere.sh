#!/usr/bin/env bash
# Runs test functions as if the checkout lay in a private folder below /tmp (mode 0700, as a
# clone into /root or into a folder of `mktemp -d`), with the build as it is. In a mount namespace
# of its own, the checkout is bound into such a folder, and every entry of the checkout's folder
# becomes a link to its place there: other users reach nothing of the checkout and the build, and
# a /tmp of a test's own hides them. Each test program runs with fresh sandbox folders below
# SANDBOX (config, appdata, temporary and cache folder).
#
#   elsewhere.sh CHECKOUT SANDBOX PROGRAM FUNCTION... [-- PROGRAM FUNCTION...]...
#
# Needs root (other users, mount namespaces); exits with 77 (skipped) where it cannot run.
set -euo pipefail

skip() {
  echo "skipped: $*"
  exit 77
}

if [ "${ZOLVANE_ELSEWHERE:-}" != inside ]; then
  [ "$(id -u)" -eq 0 ] || skip "acting as other users needs root"
  unshare --mount --propagation private true 2>/dev/null || skip "no mount namespace here (unshare --mount is refused)"
  ZOLVANE_ELSEWHERE=inside exec unshare --mount --propagation private "$0" "$@"
fi

checkout=$(realpath "$1")
sandbox=$2
shift 2

private=$(mktemp -d /tmp/zolvane-elsewhere-XXXXXX)
cleanup() {
  umount "$private/checkout" 2>/dev/null || true
  rmdir "$private/checkout" "$private" 2>/dev/null || true
}
trap cleanup EXIT
chmod 0700 "$private"
mkdir "$private/checkout"
mount --bind "$checkout" "$private/checkout"
mount -t tmpfs -o mode=0755 tmpfs "$checkout"
for entry in "$private/checkout"/* "$private/checkout"/.[!.]* "$private/checkout"/..?*; do
  [ -e "$entry" ] || [ -L "$entry" ] || continue
  ln -s "$entry" "$checkout/${entry##*/}"
done

failed=0
while [ $# -gt 0 ]; do
  program=$1
  shift
  functions=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    functions+=("$1")
    shift
  done
  [ $# -eq 0 ] || shift
  name=${program##*/}
  box=$sandbox/$name
  rm -rf "$box"
  mkdir -p "$box/config" "$box/appdata" "$box/tmp"
  echo "== $name ${functions[*]}"
  if ! XDG_CONFIG_HOME=$box/config APPDATA=$box/appdata TMPDIR=$box/tmp XDG_CACHE_HOME=$box/cache \
       "$program" "${functions[@]}"; then
    failed=1
  fi
done
exit "$failed"
