// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program asks of a backend beside a dialog: a cursor to show, a file to choose.

#include <string>
#include <vector>

class Dialog;

enum class CursorId { Arrow, Wait };

struct FileFilter {
  std::string description;  // "Network files(*.NTW)"
  std::string pattern;      // "*.NTW"; matched without regard to case
};

struct OpenFileName {
  Dialog* owner = nullptr;
  std::vector<FileFilter> filters;
  int filterIndex = 1;  // 1-based
  std::string file;     // initial name in, chosen path out
  std::string title;
  unsigned flags = 0;
  std::string defExt;  // added to a name typed without an extension
};
