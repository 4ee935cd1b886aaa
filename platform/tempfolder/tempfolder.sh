# The temporary-folder rule of tempfolder.h for bash scripts (run.sh); source this file.

# The value of the environment variable named $1 ignoring letter case, as the program looks up
# TMP and TEMP, into the variable named $2 (not printed: $(...) would drop trailing line feeds):
# the exact spelling, then the upper-case one, then the first other spelling in sorted order;
# empty counts as unset.
lookup_ignoring_case() {
  local name=$1 upper=${1^^} key value
  printf -v "$2" '%s' ''
  for key in "$name" "$upper"; do
    value=${!key-}
    if [ -n "$value" ]; then printf -v "$2" '%s' "$value"; return 0; fi
  done
  while IFS= read -r key; do
    if [ "$key" != "$name" ] && [ "$key" != "$upper" ] && [ "${key^^}" = "$upper" ]; then
      value=${!key-}
      if [ -n "$value" ]; then printf -v "$2" '%s' "$value"; return 0; fi
    fi
  done < <(compgen -e | LC_ALL=C sort)
}

# Whether $1 is a folder name as the rule takes it: an absolute path in valid UTF-8 without a
# line feed (the program decodes file names as UTF-8; $(...) would drop trailing line feeds).
folder_name() {
  [[ $1 == /* ]] && [[ $1 != *$'\n'* ]] && printf '%s' "$1" | LC_ALL=C.UTF-8 grep -qax '.*'
}

# The program's temporary folder, printed: TMPDIR, TMP or TEMP (the last two in any letter case)
# when it is a folder name naming an existing folder, else the private folder
# $XDG_RUNTIME_DIR/zolvane (naming an existing folder), else $XDG_CACHE_HOME/zolvane, else
# <home>/.cache/zolvane with <home> from HOME or else from the password database. A missing cache
# folder is created with mode 0700 (not its parents); a symbolic link in its place is followed
# only when it is this user's or root's. The private folder is created with mode 0700 and used
# only when it is a real folder of this user that no one else can enter. A relative value is not
# used. Fails, saying why on standard error, when the private folder cannot be used.
temp_folder() {
  local value private cache home owner raw tmp temp
  lookup_ignoring_case TMP tmp
  lookup_ignoring_case TEMP temp
  for value in "${TMPDIR-}" "$tmp" "$temp"; do
    if folder_name "$value" && [ -d "$value" ]; then
      realpath -m -s -- "$value"
      return 0
    fi
  done
  if folder_name "${XDG_RUNTIME_DIR-}" && [ -d "$XDG_RUNTIME_DIR" ]; then
    private=$(realpath -m -s -- "$XDG_RUNTIME_DIR/zolvane")
  else
    if folder_name "${XDG_CACHE_HOME-}"; then
      cache=$XDG_CACHE_HOME
    else
      home=${HOME-}
      if ! folder_name "$home"; then
        home=$(getent passwd "$(id -u)" | cut -d: -f6) || home=
      fi
      if ! folder_name "$home"; then
        echo "The temporary folder cannot be determined: neither HOME nor the user database names a home folder." >&2
        return 1
      fi
      cache=$home/.cache
    fi
    cache=$(realpath -m -s -- "$cache")
    private=$(realpath -m -s -- "$cache/zolvane")
    if [ ! -e "$cache" ] && [ ! -L "$cache" ]; then
      mkdir -m 700 -- "$cache" 2>/dev/null || true
    fi
    # One look gives the kind and the owner together.
    if read -r raw owner < <(stat -c '%f %u' -- "$cache" 2>/dev/null) \
       && (( (16#$raw & 8#170000) == 8#120000 )); then
      if [ "$owner" != "$(id -u)" ] && [ "$owner" != 0 ]; then
        echo "The temporary folder $private cannot be used: the folder above it is another user's symbolic link." >&2
        return 1
      fi
    fi
  fi
  if [ ! -e "$private" ] && [ ! -L "$private" ]; then
    mkdir -m 700 -- "$private" 2>/dev/null || true
  fi
  # Judged on one look at what stands at the name: its kind, owner and mode together.
  if ! read -r raw owner < <(stat -c '%f %u' -- "$private" 2>/dev/null); then
    echo "The temporary folder $private cannot be created." >&2
  elif (( (16#$raw & 8#170000) == 8#120000 )); then
    echo "The temporary folder $private cannot be used: it is a symbolic link." >&2
  elif (( (16#$raw & 8#170000) != 8#040000 )); then
    echo "The temporary folder $private cannot be used: it is not a folder." >&2
  elif [ "$owner" != "$(id -u)" ]; then
    echo "The temporary folder $private cannot be used: it belongs to another user." >&2
  elif (( 16#$raw & 8#077 )); then
    echo "The temporary folder $private cannot be used: other users have access to it." >&2
  else
    printf '%s' "$private"
    return 0
  fi
  return 1
}
