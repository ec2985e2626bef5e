// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Dialog templates are data: a caption, a frame, and the controls with kind, id, text, position
// and size in dialog units and the styles that matter. The program's four templates are
// constexpr tables in src/resources.

enum class ControlKind {
  PushButton,
  DefPushButton,  // the default push button: Enter clicks it
  AutoCheckBox,   // toggles its own mark when clicked
  Edit,
  Static,
  FrameRect,  // a rectangle filled with the window-frame colour
  GroupBox,
  ListBox,
  ComboBox,  // always a drop-down list here
};

enum class TextAlign { Left, Right, Center };

// Styles that matter, as bit flags.
enum ControlStyle : uint32_t {
  kNoStyle = 0,
  kTabStop = 1u << 0,
  kGroup = 1u << 1,
  kSorted = 1u << 2,         // list and combo: insert in name order
  kNotify = 1u << 3,         // list: sends selection changes
  kVScroll = 1u << 4,        // vertical scroll bar when needed
  kVScrollAlways = 1u << 5,  // vertical scroll bar always shown
  kBorder = 1u << 6,
  kAutoHScroll = 1u << 7,  // edit: scrolls horizontally; without it takes only what it can show
  kHasStrings = 1u << 8,
  kDropDownList = 1u << 9,
};

enum FrameStyle : uint32_t {
  kNoFrame = 0,
  kCaption = 1u << 0,
  kSysMenu = 1u << 1,
  kMinimizeBox = 1u << 2,
  kModalFrame = 1u << 3,
};

struct ControlTemplate {
  ControlKind kind;
  int id;
  std::string_view text;  // Windows-1252
  int x, y, cx, cy;       // dialog units
  uint32_t styles = kNoStyle;
  TextAlign align = TextAlign::Left;
  // What assistive technology calls a control that shows no text of its own: the label beside
  // it. Empty for controls that are named by their text.
  std::string_view name = {};
};

struct DialogTemplate {
  std::string_view name;     // "MainWindow", "NetworkEdit", ...
  std::string_view caption;  // Windows-1252
  int x, y, cx, cy;          // dialog units
  uint32_t frame;
  std::span<const ControlTemplate> controls;
};

// The default push button of a template, or nullptr.
const ControlTemplate* FindDefaultButton(const DialogTemplate& dialogTemplate);
