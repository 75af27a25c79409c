#!/bin/sh
# Installs every Debian package that building, running and testing Lumora
# need, the real works a new user starts with among them. Idempotent: quiet
# and quick when everything is there.
set -e

PACKAGES="
cmake g++ make pkg-config ccache
qtbase5-dev libqt5webkit5-dev libqt5svg5-dev qttools5-dev qttools5-dev-tools
libqt5svg5 qt5-image-formats-plugins
libsword-dev libclucene-dev libcurl4-gnutls-dev libboost-dev libicu-dev
libsword-utils diatheke
xvfb xauth dbus dbus-x11 qdbus-qt5 fonts-dejavu-core poppler-utils
python3-pyftpdlib desktop-file-utils appstream
sword-text-kjv sword-text-web sword-comm-mhcc
sword-dict-strongs-greek sword-dict-strongs-hebrew sword-dict-naves
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

SUDO=""
if [ "$(id -u)" != 0 ]; then
  SUDO=sudo
fi
echo "Installing:$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
