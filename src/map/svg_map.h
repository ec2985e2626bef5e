// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

struct MapLayout;

// The map as an SVG 1.1 document: a white ground, the heading, the links, the dots, the labels
// (white-haloed, so that lines under them do not hide them), the scale bar and the legend.
std::string MapSvg(const MapLayout& layout);
