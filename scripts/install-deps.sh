#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Safe to run again: it only asks apt for what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  clang-format clang-tidy  # scripts/check-format.sh, scripts/check-tidy.sh (Debian 12: version 14)
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-image-formats-plugins libgl-dev
  libjpeg-dev libwmf-dev libemf2svg-dev
  qt6-pdf-dev  # pages of PDF files as product backgrounds, drawn through Qt PDF
  fonts-urw-base35  # libwmf's metafile player does not start without its font map's fonts
  mdbtools-dev libshp-dev libcsv-dev
  libuchardet-dev  # the code page of a Windows file that names none, guessed from its bytes
  libzint-dev  # barcodes: encoded, and laid out as bars and text
  libquazip1-qt6-dev libfreexl-dev  # workbooks as data: the zip container of .xlsx/.ods, old .xls files
  libqt6sql6-sqlite  # SQLite databases as data, through Qt SQL's driver
  qt6-translations-l10n  # Qt's own dialogs (file, colour, font, print set-up) in the interface language
  libgtest-dev libgmock-dev libbenchmark-dev
  libzxing-dev  # the tests read the drawn barcodes back with a decoder of their own
  fonts-liberation fonts-dejavu-core fontconfig
  poppler-utils xvfb xauth
  cups printer-driver-cups-pdf  # the real-printing tests print to a cups-pdf queue of their own cupsd
  python3-pil  # tools/make_graph.py draws the product pictures of data/System/Graph
  glabels-data  # label makers' template files, read when present; the tests of the reader use them
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
