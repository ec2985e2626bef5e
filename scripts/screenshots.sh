#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the pictures of the user guide afresh from the program's real windows (offscreen) and
# makes the desktop icon from the program's icon:
#   docs/screenshots/*.png                   the windows of a newcomer's first session
#   data/icons/hicolor/SIZExSIZE/apps/linwerk.png   at 16, 24, 32, 48, 64, 128 and 256 pixels
#   data/icons/hicolor/scalable/apps/linwerk.svg
# Run it after changing a window, the icon or the example network, and commit the pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build-screenshots
# The notice names the guide where the package installs it.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j"$(nproc)" --target screenshots_test

pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
LINWERK_PICTURE_DIR="$pictures" QT_QPA_PLATFORM=offscreen "$build/tests/qt/screenshots_test"

mkdir -p docs/screenshots data/icons/hicolor/scalable/apps
for icon in "$pictures"/linwerk-*.png; do
  size=$(basename "$icon" .png)
  size=${size#linwerk-}
  mkdir -p "data/icons/hicolor/${size}x${size}/apps"
  mv "$icon" "data/icons/hicolor/${size}x${size}/apps/linwerk.png"
done
mv "$pictures/linwerk.svg" data/icons/hicolor/scalable/apps/linwerk.svg
cp "$pictures"/*.png docs/screenshots/
echo "Pictures written:"
ls docs/screenshots/*.png data/icons/hicolor/*/apps/linwerk.*
