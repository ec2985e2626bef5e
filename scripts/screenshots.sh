#!/usr/bin/env bash
# Takes the pictures of the user guide afresh from the program's real windows (offscreen) and
# makes the desktop icon from the program's icon:
#   docs/screenshots/*.png                   the windows of a newcomer's first session
#   data/icons/hicolor/32x32/apps/linwerk.png
# Run it after changing a window, the icon or the example network, and commit the pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build-screenshots
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target screenshots_test

pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
LINWERK_PICTURE_DIR="$pictures" QT_QPA_PLATFORM=offscreen "$build/tests/qt/screenshots_test"

mkdir -p docs/screenshots data/icons/hicolor/32x32/apps
mv "$pictures/linwerk.png" data/icons/hicolor/32x32/apps/linwerk.png
cp "$pictures"/*.png docs/screenshots/
echo "Pictures written:"
ls docs/screenshots/*.png data/icons/hicolor/32x32/apps/linwerk.png
