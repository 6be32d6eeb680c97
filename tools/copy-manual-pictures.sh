#!/usr/bin/env bash
# Copies the pictures the screen and exam roads save in a build folder into the user manual's own
# folder (OVT_Sandbox/manual/en/pictures), under the names the manual shows them by. Run the roads'
# tests first (ctest -L gl), then: tools/copy-manual-pictures.sh [BUILD_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$here/build}"
to="$here/OVT_Sandbox/manual/en/pictures"
mkdir -p "$to"
missing=0
# picture in the build folder -> name in the manual
while read -r from name; do
  [ -z "$from" ] && continue
  if [ -f "$build/$from" ]; then
    cp "$build/$from" "$to/$name"
  else
    echo "copy-manual-pictures: $build/$from is missing (run its road's test)" >&2
    missing=1
  fi
done <<'LIST'
login-screen.png login.png
dashboard-screen.png dashboard.png
wizard-summary.png wizard-summary.png
dicom-browser.png dicom-browser.png
carotid-roads/carotid-calibrated.png carotid-calibration.png
carotid-roads/carotid-diameter.png carotid-diameter.png
carotid-roads/carotid-pressure.png carotid-pressure.png
fmd-saved.png fmd-analysis.png
archive-screen.png archive.png
studies-review.png studies-review.png
carotid-review.png carotid-review.png
carotid-pressure-saved.png carotid-review-edited.png
studies-exported.png studies-exported.png
studies-imported.png studies-imported.png
carotid-settings.png carotid-settings.png
exams/exam-central-pressure.png central-pressure.png
exams/exam-dicom-saved.png dicom-analysis.png
LIST
exit $missing
