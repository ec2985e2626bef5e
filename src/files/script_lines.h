// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class File;

// What the script should hold next, named in the message when the file ends there:
// "a station line", optionally followed by "of the line "Red"".
struct ExpectedLine {
  std::string_view what;
  const std::string* lineName = nullptr;
};

// The text lines of a script, read from an open file in large blocks. Every line ends in CR LF;
// a LF without a CR before it is an ordinary character. Errors are InputError without a
// position; the caller adds "line N" from lineNumber().
class ScriptLineReader {
 public:
  explicit ScriptLineReader(File& file);

  // Reads the next text line, without its CR LF, into `line` (the bytes as they are). A last
  // line that ends with the file instead of CR LF counts as a line. Returns false when the file
  // has ended before the line's first byte. Throws when a CR is not followed by LF, and as soon
  // as a line that is no comment passes 99 characters; of a comment line only the first 100
  // characters are kept, so that no line, however long, takes more memory than that.
  bool ReadTextLine(std::string& line);

  // Reads text lines until one is not a comment line (first character "/"), leaves it in `line`
  // and returns its number: the value of the decimal digits at its start, -1 when it does not
  // begin with a digit, 32768 for any value above 32767. The text ends at a NUL byte, as a
  // C string would. Throws "the script ends before <expected>" at the end of the file.
  int32_t NextScriptLine(std::string& line, ExpectedLine expected);

  // The 1-based number of the line last read, or being read when the file ended or an error was
  // found; comment lines are counted.
  int lineNumber() const { return lineNumber_; }

 private:
  bool Refill();
  // Appends to `line` what it may keep of `count` more bytes of it; refuses a line too long.
  void Keep(std::string& line, const char* bytes, size_t count);

  File& file_;
  std::vector<char> block_;
  size_t position_ = 0;
  size_t filled_ = 0;
  int lineNumber_ = 0;
  bool atEnd_ = false;
  bool sawBareLineFeed_ = false;
};

// The longest text line a script may hold (comment lines excepted), and the longest node name.
inline constexpr size_t maxScriptLineLength = 99;

// Values above this on a time or section value line are refused.
inline constexpr int32_t maxScriptNumber = 32767;
