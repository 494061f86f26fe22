#!/usr/bin/env bash
# Makes sure the Debian packages the game needs are installed. Sourced by play.sh and test.sh.
# As root it installs what is missing; otherwise it prints the one apt-get line to run and stops.

PF_PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev libssl-dev openssl ca-certificates libcli11-dev
  libspdlog-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libsqlite3-dev libboost-dev
  libpq-dev postgresql
  gettext
  fonts-noto-color-emoji fonts-dejavu-core xdg-utils
  xvfb xauth imagemagick xdotool
  desktop-file-utils appstream
  clang-14 libclang-rt-14-dev
)

pf_missing_packages() {
  local missing=()
  for p in "${PF_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]}"
}

pf_install_deps() {
  local missing
  missing=$(pf_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q || return 1
    # shellcheck disable=SC2086
    apt-get install -y --no-install-recommends $missing || return 1
  else
    echo "Some packages are missing. Run this once, then run this command again:"
    echo "  sudo apt-get install -y --no-install-recommends $missing"
    exit 1
  fi
}
