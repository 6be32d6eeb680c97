#!/usr/bin/env bash
# Installs the Debian packages of one set in debian-packages.txt that are not installed yet:
#   bash tools/install-deps.sh program   what building and running the program needs (start command)
#   bash tools/install-deps.sh tests     that and what the tests add (test command)
# With everything installed it calls no apt-get. Not as root it installs through sudo; without sudo it
# says what to install and ends.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list="$here/debian-packages.txt"
case "${1:-}" in
  program) sets=(program) ;;
  tests) sets=(program tests) ;;
  *) echo "Usage: $0 program|tests" >&2; exit 2 ;;
esac

pkgs=()
section=""
while read -r line || [ -n "$line" ]; do
  case "$line" in
    '' | '#'*) ;;
    '['*']') section=${line:1:${#line}-2} ;;
    *)
      case "$section" in
        program | tests) ;;
        *) echo "$list: \"$line\" is in no set ([program] or [tests])." >&2; exit 1 ;;
      esac
      for s in "${sets[@]}"; do
        [ "$s" != "$section" ] || pkgs+=("$line")
      done ;;
  esac
done < "$list"

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "All ${#pkgs[@]} packages of the set \"$1\" are installed."
  exit 0
fi
echo "Not installed yet: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "Installing them needs root, and sudo is not installed. As root, run:" >&2
    echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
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
