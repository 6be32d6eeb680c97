#!/usr/bin/env bash
# Configures and builds the project into build/ (or $OVT_BUILD_DIR): everything, or only the targets
# named with --target NAME. Other arguments go to cmake when it configures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OVT_BUILD_DIR:-$root/build}
targets=()
configure=()
while [ $# -gt 0 ]; do
  case "$1" in
    --target) targets+=(--target "$2"); shift 2 ;;
    *) configure+=("$1"); shift ;;
  esac
done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}"
cmake --build "$build" "${targets[@]}" --parallel "$(nproc)"
