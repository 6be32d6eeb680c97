#!/usr/bin/env bash
# Fresh Debian 12 machine: installs what is needed, builds the program with its library and plug-ins
# (the tests and benchmarks are the test command's), and starts Orvanta.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OVT_BUILD_DIR:-$root/build}
bash "$root/tools/install-deps.sh" program
bash "$root/tools/build.sh" --target deliverables
program="$build/bin/Orvanta"
if [ ! -x "$program" ]; then
  echo "Orvanta: the build ended without the program $program." >&2
  exit 1
fi
exec "$program"
