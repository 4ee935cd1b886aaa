# The temporary-folder rule of tempfolder.h for bash scripts (run.sh); source this file.

# The value of the environment variable named $1 ignoring letter case, as the program looks up
# TMP and TEMP: the exact spelling, then the upper-case one, then the first other spelling in
# sorted order; empty counts as unset.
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

# The program's temporary folder, printed: TMPDIR, TMP or TEMP (the last two in any letter case)
# when it is an absolute path naming an existing folder, else the private folder
# $XDG_RUNTIME_DIR/zolvane (XDG_RUNTIME_DIR absolute) or /tmp/zolvane-<uid>, created with mode
# 0700 and used only when it is a real folder of this user that no one else can enter. A
# relative value is not used. Fails, saying why on standard error, when the private folder
# cannot be used.
temp_folder() {
  local value private
  for value in "${TMPDIR-}" "$(lookup_ignoring_case TMP)" "$(lookup_ignoring_case TEMP)"; do
    if [[ $value == /* ]] && [ -d "$value" ]; then
      realpath -m -s -- "$value"
      return 0
    fi
  done
  if [[ ${XDG_RUNTIME_DIR-} == /* ]] && [ -d "$XDG_RUNTIME_DIR" ]; then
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
