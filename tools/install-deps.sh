#!/usr/bin/env bash
# Installs the Debian packages listed in debian-packages.txt (sudo when not root).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t pkgs < <(grep -vE '^\s*(#|$)' "$here/debian-packages.txt")
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "All ${#pkgs[@]} packages are installed."
  exit 0
fi
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
# Debian's orthanc starts its system service (listening on every interface) when installed; the tests
# start servers of their own, so a service this script brought in is stopped and left disabled.
if printf '%s\n' "${missing[@]}" | grep -qx orthanc; then
  if command -v systemctl >/dev/null 2>&1 && [ -d /run/systemd/system ]; then
    $sudo systemctl disable --now orthanc >/dev/null 2>&1 || true
  elif [ -x /etc/init.d/orthanc ]; then
    $sudo /etc/init.d/orthanc stop >/dev/null 2>&1 || true
  fi
fi
