#!/usr/bin/env bash
# Builds the DICOM reader's libFuzzer target (clang, tests/fuzz/libfuzzer) beside the main build and
# runs it for a fixed time over the seeds the tests write and every input found so far.
#   bash tools/fuzz.sh [SECONDS]        default 60; OVT_FUZZ_JOBS=N runs N jobs side by side
# Needs the main build (tools/build.sh). Inputs it finds interesting stay in build/fuzz/corpus; a crash
# ends the run with its input in build/fuzz/findings: mend it and keep the input as a regression file
# in tests/fuzz/regressions/dicomreader/ (ctest replays that folder on every run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OVT_BUILD_DIR:-$root/build}
seconds=${1:-60}
jobs=${OVT_FUZZ_JOBS:-1}
fuzz=$build/fuzz

cmake -S "$root/tests/fuzz/libfuzzer" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ -DOVT_MAIN_BUILD="$build" >/dev/null
cmake --build "$fuzz" --parallel "$(nproc)"
"$build/bin/dicom_fuzz_seeds" "$fuzz/seeds" >/dev/null
mkdir -p "$fuzz/corpus" "$fuzz/findings"

# A deflated file can make the toolkit reserve an element's declared length (up to 4 GiB) before its
# stream ends; in the program that reservation is never touched, or fails cleanly under a memory
# limit. Here allocations above 1 GiB fail as they would under such a limit (the toolkit asks
# without exceptions and refuses the file), so that only memory really used counts.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:allocator_may_return_null=1:max_allocation_size_mb=1024}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
options=(-max_total_time="$seconds" -max_len=65536 -timeout=60 -rss_limit_mb=3072
         -artifact_prefix="$fuzz/findings/" -print_final_stats=1)
if [ "$jobs" -gt 1 ]; then
  options+=(-jobs="$jobs" -workers="$jobs")
fi
cd "$fuzz"
status=0
./fuzz_dicomreader "${options[@]}" corpus seeds "$root/tests/fuzz/regressions/dicomreader" || status=$?
if [ "$status" -ne 0 ]; then
  echo "fuzz_dicomreader found a failing input (exit $status):" >&2
  ls -1 "$fuzz/findings" >&2
fi
exit "$status"
