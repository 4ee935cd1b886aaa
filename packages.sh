# Sourced by test.sh and run.sh: the Debian packages the build, the tests and the program need
# (the one list of them) and their installation.

# Debian packages of the build, the tests and the program.
PACKAGES=(
  cmake
  g++
  make
  ninja-build
  pkg-config
  qtbase5-dev
  qttools5-dev
  qttools5-dev-tools
  qttranslations5-l10n
  libusb-1.0-0-dev
  umockdev
  libumockdev-dev
  libglib2.0-dev
  libbenchmark-dev
  inkscape
  python3-lxml
  python3-numpy
  python3-cssselect
  fonts-dejavu-core
  xvfb
  openbox
  locales
  time
  python3
)

install_missing() {
  local missing=() name status
  local -A state=()
  # One look-up for the whole list: every start of ./run.sh goes through here.
  while IFS=$'\t' read -r name status; do
    state[$name]=$status
  done < <(dpkg-query -W -f='${Package}\t${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
  for p in "${PACKAGES[@]}"; do
    [ "${state[$p]:-}" = "install ok installed" ] || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}
