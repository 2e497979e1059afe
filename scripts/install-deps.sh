#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, test and run.
# Idempotent: prints nothing and installs nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev libxkbcommon-dev
  # libxlsxwriter links zlib, whose -dev package it does not pull in.
  libsqlite3-dev libssl-dev libxlsxwriter-dev zlib1g-dev
  # The PDF's outline and document information (a post-pass over Qt's file),
  # and qpdf --check over every PDF the tests make.
  libqpdf-dev qpdf
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fontconfig poppler-utils python3-openpyxl
  qt6-translations-l10n
  # Qt's SVG icon engine: the windows' own icons are SVG files.
  libqt6svg6
  # The tour on a real X display (tests/tour): server, input, screenshots.
  python3 xvfb xdotool imagemagick x11-apps
  # The accessibility tree screen readers read, walked by the tour: a D-Bus
  # session, the AT-SPI bus and registry, and its Python binding.
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi
  # A private PostgreSQL server for the client-server tests.
  postgresql odbc-postgresql unixodbc unixodbc-dev libpq-dev
  # The Debian package: its dependencies computed by dpkg-shlibdeps.
  dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
