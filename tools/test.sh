#!/usr/bin/env bash
# Fresh Debian 12 machine: installs what is needed, builds, and runs every test (headless).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OVT_BUILD_DIR:-$root/build}
bash "$root/tools/install-deps.sh" tests
bash "$root/tools/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
# The DICOM reader's fuzz target, for a minute (longer runs: tools/fuzz.sh SECONDS).
bash "$root/tools/fuzz.sh" 60
