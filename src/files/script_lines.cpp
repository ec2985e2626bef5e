// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/script_lines.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "files/file.h"
#include "network/input_error.h"
#include "text/digits.h"

namespace {

// Splits a script into text lines of bounded length and reads the number at the start of a line.
// NextScriptLine takes lines from ReadTextLine until one is no comment; ReadTextLine searches the
// buffered block for a CR, hands the bytes before it to Keep and calls Refill when the block is
// used up. Block position, line count and the bare LF flag carry over between calls, so a reader
// goes through its file once, front to back.
constexpr size_t blockSize = 64 * 1024;

constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';

constexpr const char* noLineFeedMessage =
    "No LF after CR!!!! (well, this is better than a GP fault)";
constexpr const char* lineFeedOnlyHint = "lines end in CR LF; this file seems to use LF only";

int32_t NumberOf(std::string_view line) {
  if (line.empty() || !IsDigit(line[0])) return -1;
  int32_t value = 0;
  for (const char c : line) {
    if (!IsDigit(c)) break;
    value = value * 10 + (c - '0');
    // Checked after each digit, so `value` is at most 32767 before the multiplication and cannot
    // overflow: "99999" passes 9999, reaches 99999 and gives 32768.
    if (value > maxScriptNumber) return maxScriptNumber + 1;
  }
  return value;
}

}  // namespace

ScriptLineReader::ScriptLineReader(File& file) : file_(file), block_(blockSize) {}

bool ScriptLineReader::Refill() {
  position_ = 0;
  filled_ = file_.Read(block_.data(), block_.size());
  // A failed read is no end of the script.
  if (file_.readError() != 0) {
    throw InputError("cannot read the script: " + std::string(std::strerror(file_.readError())));
  }
  return filled_ > 0;
}

bool ScriptLineReader::ReadTextLine(std::string& line) {
  line.clear();
  if (atEnd_) return false;
  ++lineNumber_;
  bool started = false;
  for (;;) {
    if (position_ == filled_ && !Refill()) {
      // A line cut short by the end of the file still counts; the next read finds nothing.
      atEnd_ = !started;
      break;
    }
    started = true;
    const char* begin = block_.data() + position_;
    const size_t available = filled_ - position_;
    const auto* cr = static_cast<const char*>(std::memchr(begin, carriageReturn, available));
    const size_t length = cr == nullptr ? available : static_cast<size_t>(cr - begin);
    Keep(line, begin, length);
    position_ += length;
    // The line goes on in the next block: `position_` now equals `filled_`, so the next round
    // refills.
    if (cr == nullptr) continue;
    ++position_;
    // The CR may be the last byte of a block; its LF is then the first byte of the next one, at
    // position 0 after the refill.
    if (position_ == filled_ && !Refill()) throw InputError(noLineFeedMessage);
    if (block_[position_] != lineFeed) throw InputError(noLineFeedMessage);
    ++position_;
    break;
  }
  return started;
}

void ScriptLineReader::Keep(std::string& line, const char* bytes, size_t count) {
  if (std::memchr(bytes, lineFeed, count) != nullptr) sawBareLineFeed_ = true;
  // One character more than a line may hold is enough to tell that it is too long.
  const size_t room = maxScriptLineLength + 1 - std::min(line.size(), maxScriptLineLength + 1);
  line.append(bytes, std::min(count, room));
  if (line.size() <= maxScriptLineLength || line[0] == '/') return;
  if (sawBareLineFeed_) throw InputError(std::string("line too long (") + lineFeedOnlyHint + ")");
  throw InputError("line too long (more than " + std::to_string(maxScriptLineLength) +
                   " characters)");
}

int32_t ScriptLineReader::NextScriptLine(std::string& line, ExpectedLine expected) {
  do {
    if (!ReadTextLine(line)) {
      std::string message = "the script ends before " + std::string(expected.what);
      if (expected.lineName != nullptr) message += " of the line \"" + *expected.lineName + "\"";
      if (sawBareLineFeed_) message += std::string(" (") + lineFeedOnlyHint + ")";
      throw InputError(message);
    }
  } while (!line.empty() && line[0] == '/');
  // Cut only after the comment and length checks, which therefore see the whole line; a line that
  // starts with NUL becomes empty and gives -1.
  if (const size_t nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
  return NumberOf(line);
}
