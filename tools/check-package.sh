#!/bin/sh
# Checks a Debian package of the project: lintian with no error and no
# warning, and its menu entry valid without hints. Usage: check-package.sh DEB
set -eu
deb="$1"
lintian --fail-on error,warning --display-info "$deb"
entry="$(mktemp --suffix=.desktop)"
trap 'rm -f "$entry"' EXIT
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/termstructure.desktop > "$entry"
report="$(desktop-file-validate "$entry" 2>&1)"
if [ -n "$report" ]; then
  echo "$report"
  exit 1
fi
echo "check-package: $deb is clean"
