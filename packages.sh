# Sourced by test.sh and run.sh: the Debian packages the build, the tests and the program need
# (the one list of them) and their installation.

# Debian packages of the build, the tests and the program.
PACKAGES=(
  cmake
  g++
  make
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
  locales
  time
  python3
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" != "install ok installed" ]; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}
