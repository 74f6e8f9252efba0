# Debian packages the build and the tests need; installed only when missing.
PACKAGES=(cmake ninja-build g++ clang pkg-config libclang-rt-14-dev mold ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libxerces-c-dev zlib1g-dev libminizip-dev libboost-dev unzip
  qt6-base-dev qt6-tools-dev libxml2-utils python3 snmp snmpd snmptrapd
  fonts-dejavu-core fonts-liberation2 poppler-utils desktop-file-utils shared-mime-info locales
  xvfb xdotool imagemagick x11-utils)

# The packages of the list that are not installed, one per line: one dpkg-query for them all.
missing_packages() {
  local -A installed=()
  local name status
  while read -r name status; do
    [ "$status" = "install ok installed" ] && installed[$name]=1
  done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null)
  local p
  for p in "${PACKAGES[@]}"; do
    [ -n "${installed[$p]:-}" ] || echo "$p"
  done
}

install_missing_packages() {
  local missing=()
  mapfile -t missing < <(missing_packages)
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# Tests check that no decimal comma reaches a text or a file under a German locale.
ensure_test_locales() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
}
