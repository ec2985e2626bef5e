// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/svg_map.h"

#include "map/map_layout.h"
#include "map/svg_text.h"

namespace {

// Writes a finished map layout as the text of an SVG picture, with each helper appending its
// elements to one growing string. The layout has already settled the main positions, and the code
// here adds only small offsets for baselines and marks. SVG paints in document order, so the order
// of calls in MapSvg is the stacking order: background, heading, links and route, dots, labels,
// legend. Several sizes are plain numbers that must agree with the constants the layout used to
// reserve room.
constexpr const char* kFont = "DejaVu Sans, Verdana, sans-serif";

// Appends ` name="value"` for a number.
void Attribute(std::string& svg, const char* name, double value) {
  svg += ' ';
  svg += name;
  svg += "=\"";
  AppendNumber(svg, value);
  svg += '"';
}

// `extra` is inserted as it stands, so it must begin with a space and already be valid markup.
void Line(std::string& svg, MapPoint from, MapPoint to, const std::string& colour, double width,
          const char* extra = "") {
  svg += "<line";
  Attribute(svg, "x1", from.x);
  Attribute(svg, "y1", from.y);
  Attribute(svg, "x2", to.x);
  Attribute(svg, "y2", to.y);
  svg += " stroke=\"" + colour + "\"";
  Attribute(svg, "stroke-width", width);
  svg += extra;
  svg += "/>\n";
}

// No stroke width is written here: the map's dots take it from the group around them, the legend's
// from SVG's default of 1.
void Circle(std::string& svg, MapPoint at, double radius, Rgb fill, Rgb stroke) {
  svg += "<circle";
  Attribute(svg, "cx", at.x);
  Attribute(svg, "cy", at.y);
  Attribute(svg, "r", radius);
  svg += " fill=\"" + CssColour(fill) + "\" stroke=\"" + CssColour(stroke) + "\"/>\n";
}

// Text whose (x, y) is its left end on the baseline; `attributes` adds size and paint.
void Text(std::string& svg, MapPoint at, const std::string& utf8, const std::string& attributes) {
  svg += "<text";
  Attribute(svg, "x", at.x);
  Attribute(svg, "y", at.y);
  // The attributes go in raw, so they must come from the code; only the text itself is escaped.
  svg += attributes + ">";
  AppendEscaped(svg, utf8);
  svg += "</text>\n";
}

void Heading(std::string& svg, const MapLayout& layout) {
  // The baselines fall at 34 for the title, 57 for the first note, then every 21. HeadingHeight
  // reserves 82.6 for a title and two notes, whose last baseline is at 78.
  double y = 12 + 22;
  for (size_t i = 0; i < layout.heading.size(); ++i) {
    const char* size = i == 0 ? " font-size=\"22\" font-weight=\"bold\"" : " font-size=\"15\"";
    Text(svg, {30, y}, layout.heading[i], size);
    y += i == 0 ? 15 * 1.4 + 2 : 15 * 1.4;
  }
}

void Segments(std::string& svg, const MapLayout& layout) {
  // Round caps fill the notch where two thick segments meet at an angle.
  svg += "<g stroke-linecap=\"round\">\n";
  for (const MapSegment& s : layout.segments) {
    Line(svg, s.from, s.to, CssColour(s.colour), s.width, s.faded ? " opacity=\"0.35\"" : "");
  }
  svg += "</g>\n";
}

// Each label twice: a thick white outline under the black text.
void Labels(std::string& svg, const MapLayout& layout) {
  // Gathered separately so that all outlines are painted before any text; otherwise the outline of
  // one label could cover the letters of its neighbour.
  std::string halo;
  std::string ink;
  for (const PlacedLabel& label : layout.labels) {
    // The label's station is an index into layout.stations, not a station number of the network.
    const MapStation& station = layout.stations[static_cast<size_t>(label.station)];
    // The baseline sits a fifth of the box above its bottom, for the descenders.
    const MapPoint at{label.box.left, label.box.bottom - (label.box.bottom - label.box.top) / 5};
    Text(halo, at, station.name, "");
    Text(ink, at, station.name, "");
  }
  svg += "<g font-size=\"";
  AppendNumber(svg, layout.fontSize);
  svg +=
      "\" fill=\"#FFFFFF\" stroke=\"#FFFFFF\" stroke-width=\"3\" stroke-linejoin=\"round\" "
      "opacity=\"0.85\">\n" +
      halo + "</g>\n<g font-size=\"";
  AppendNumber(svg, layout.fontSize);
  svg += "\" fill=\"#1A1A1A\">\n" + ink + "</g>\n";
}

void Legend(std::string& svg, const MapLayout& layout) {
  svg += "<g font-size=\"";
  AppendNumber(svg, layout.fontSize);
  svg += "\" fill=\"#1A1A1A\">\n";
  const MapPoint bar = layout.scaleAt;
  Line(svg, bar, {bar.x + layout.scalePixels, bar.y}, "#1A1A1A", 3);
  Line(svg, {bar.x, bar.y - 4}, {bar.x, bar.y + 4}, "#1A1A1A", 1);
  Line(svg, {bar.x + layout.scalePixels, bar.y - 4}, {bar.x + layout.scalePixels, bar.y + 4},
       "#1A1A1A", 1);
  // The bar lies on the middle of its row, so the baseline drops 4 pixels to centre the text on
  // it; the title and the entries below do the same.
  Text(svg, {bar.x + layout.scalePixels + 6, bar.y + 4}, layout.scaleText, "");
  if (!layout.legendTitle.empty()) {
    Text(svg, {layout.legendTitleAt.x, layout.legendTitleAt.y + 4}, layout.legendTitle, "");
  }
  for (const LegendEntry& entry : layout.legend) {
    const MapPoint at = entry.at;
    if (entry.mark == LegendEntry::Mark::Line) {
      // The mark is 24 wide and the text starts at 30, the same widths by which FlowLegend spaced
      // the entries. A dot is centred in that width.
      Line(svg, at, {at.x + 24, at.y}, CssColour(entry.colour), 4);
    } else {
      Circle(svg, {at.x + 12, at.y}, 6, entry.colour, {51, 51, 51});
    }
    Text(svg, {at.x + 30, at.y + 4}, entry.text, "");
  }
  svg += "</g>\n";
}

}  // namespace

std::string MapSvg(const MapLayout& layout) {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
  Attribute(svg, "width", layout.width);
  Attribute(svg, "height", layout.height);
  // The view box has the same size as the picture, so one unit is one pixel and the layout's
  // coordinates are used unscaled.
  svg += " viewBox=\"0 0 ";
  AppendNumber(svg, layout.width);
  svg += ' ';
  AppendNumber(svg, layout.height);
  svg += "\" font-family=\"" + std::string(kFont) + "\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n";
  Heading(svg, layout);
  Segments(svg, layout);
  svg += "<g stroke-width=\"1\">\n";
  for (const MapStation& s : layout.stations) Circle(svg, s.at, s.radius, s.fill, s.stroke);
  svg += "</g>\n";
  Labels(svg, layout);
  Legend(svg, layout);
  svg += "</svg>\n";
  return svg;
}
