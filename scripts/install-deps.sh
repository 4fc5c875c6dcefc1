#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  cmake g++ ninja-build pkg-config ccache
  libwxgtk3.2-dev libogre-1.12-dev libexpat1-dev libzip-dev zlib1g-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool libxtst-dev openbox
  libgl1-mesa-dri libglx-mesa0 libgl-dev libglu1-mesa-dev libx11-dev
  libcairo2-dev libpango1.0-dev libglib2.0-dev libgtk-3-dev libsdl2-dev
  # The flow benchmark times the script reader against pugixml's parser.
  libpugixml-dev
  zip unzip
  fonts-wine
  tango-icon-theme librsvg2-bin fonts-dejavu-core
  # Loaded by GTK at run time and only recommended by it, so a minimal
  # machine lacks it: the SVG loader the Adwaita theme's check boxes need.
  librsvg2-common
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
