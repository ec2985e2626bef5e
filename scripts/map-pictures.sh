#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the maps of the user guide afresh from the real subway timetable in tests/data/gtfs:
#   docs/screenshots/map-route.png   a route across the network
#   docs/screenshots/map-reach.png   what one reaches from Times Sq-42 St within 30 minutes
#   docs/screenshots/map-small.png   the example network with its hand-made coordinates
# Run it after changing the map drawing, and commit the pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build-pictures
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLINWERK_GUI=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target linwerk-cli
cli="$build/src/cli/linwerk-cli"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" gtfs tests/data/gtfs/mta-subway-weekday.zip "$work/subway.ntw" >/dev/null

"$cli" map "$work/subway.ntw" "$work/map-route.svg" --width 1200 --title "New York subway" \
  --route "Van Cortlandt Park-242 St" "Coney Island-Stillwell Av"
"$cli" map "$work/subway.ntw" "$work/map-reach.svg" --width 1200 --title "New York subway" \
  --reach "Times Sq-42 St" 1800
"$cli" map examples/small.scr "$work/map-small.svg" --width 600 --title "examples/small.scr" \
  --route Elm Cedar

mkdir -p docs/screenshots
for picture in map-route map-reach map-small; do
  rsvg-convert "$work/$picture.svg" -o "docs/screenshots/$picture.png"
done
echo "Pictures written:"
ls docs/screenshots/map-*.png
