#!/usr/bin/env bash
# Fresh Debian 12 machine: installs what is needed, builds, and starts Orvanta.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OVT_BUILD_DIR:-$root/build}
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh"
program="$build/bin/Orvanta"
if [ ! -x "$program" ]; then
  echo "Orvanta: the program itself is not built yet; the build holds the common library and its tests."
  exit 0
fi
exec "$program"
