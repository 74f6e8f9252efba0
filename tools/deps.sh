# Debian packages the build and the tests need; installed only when missing.
PACKAGES=(cmake ninja-build g++ clang pkg-config libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxerces-c-dev zlib1g-dev libminizip-dev unzip)

install_missing_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}
