#!/bin/sh
# Installs the Debian packages that building, running and testing need and
# that are not installed yet. Safe to run again: with nothing missing it does
# nothing. Uses sudo when not run as root. Packages named as arguments (the
# checks of .ci/run) are installed too. qt6-svg-dev: Qt's SVG generator, with
# which termfit chart and curves write SVG. libcurl4-openssl-dev: libcurl over
# OpenSSL, through which termfit fetch downloads the yields.
# libeigen3-dev: the symmetric eigensolver of termfit pca.
set -eu
packages="build-essential cmake ninja-build qt6-base-dev qt6-svg-dev libqt6svg6 libgl1-mesa-dev libcurl4-openssl-dev libeigen3-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth $*"
missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "Installing missing Debian packages:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
