// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/csv_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "network/input_error.h"

namespace {

// The buffer starts small, for the many small tables, and doubles after every read that filled
// it, up to a block of 1 MiB, for the large ones.
constexpr size_t kFirstBlockBytes = size_t{4} << 10;
constexpr size_t kBlockBytes = size_t{1} << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The bytes that end the fast scan of an unquoted field.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> special{};
  for (const unsigned char c : {',', '\n', '\r', '"'}) special[c] = true;
  return special;
}();

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Replaces each doubled quote of a quoted field by one quote, in place; returns the new length.
size_t Unescape(char* field, size_t length) {
  size_t out = 0;
  for (size_t in = 0; in < length; ++in) {
    field[out++] = field[in];
    if (field[in] == '"') ++in;  // the second quote of the pair
  }
  return out;
}

}  // namespace

CsvReader::CsvReader(ByteSource& source, std::string table)
    : source_(source), table_(std::move(table)), buffer_(kFirstBlockBytes) {
  while (end_ < kByteOrderMark.size() && Refill()) {
  }
  if (std::string_view(buffer_.data(), end_).starts_with(kByteOrderMark)) {
    begin_ = kByteOrderMark.size();
  }
  if (!Next()) return;
  for (size_t k = 0; k < fieldCount_; ++k) header_.emplace_back(TrimSpaces(Field(int(k))));
}

int CsvReader::Column(std::string_view name) const {
  const auto found = std::find(header_.begin(), header_.end(), name);
  return found == header_.end() ? -1 : static_cast<int>(found - header_.begin());
}

int CsvReader::RequiredColumn(std::string_view name) const {
  const int column = Column(name);
  if (column < 0) throw InputError("no column " + std::string(name), table_ + " line 1");
  return column;
}

std::string CsvReader::Where() const {
  return table_ + " line " + std::to_string(recordLine_);
}

void CsvReader::Fail(const std::string& message, int64_t line) const {
  throw InputError(message, table_ + " line " + std::to_string(line));
}

bool CsvReader::Refill() {
  if (sourceEnded_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (lastReadFilled_ && buffer_.size() < kBlockBytes) {
    buffer_.resize(buffer_.size() * 2);
  } else if (end_ == buffer_.size()) {
    if (end_ >= maxRecordBytes) {
      Fail("a record longer than " + std::to_string(maxRecordBytes >> 20) + " MiB", nextLine_);
    }
    buffer_.resize(std::min(buffer_.size() * 2, maxRecordBytes));
  }
  const size_t room = buffer_.size() - end_;
  const size_t got = source_.Read(buffer_.data() + end_, room);
  lastReadFilled_ = got == room;
  if (got == 0) sourceEnded_ = true;
  end_ += got;
  return got > 0;
}

bool CsvReader::Next() {
  for (;;) {
    const Parse parse = ParseRecord();
    if (parse == Parse::End) return false;
    if (parse == Parse::NeedMore) {
      Refill();
      continue;
    }
    // A blank line is no record.
    if (fieldCount_ == 1 && fields_[0].length == 0) continue;
    return true;
  }
}

// Parses one record from begin_. Nothing is committed (begin_, the line count, the unescaping
// of quoted fields) until the record is complete, so that NeedMore can start it again after
// more bytes have been read.
CsvReader::Parse CsvReader::ParseRecord() {
  if (begin_ == end_) return sourceEnded_ ? Parse::End : Parse::NeedMore;
  Cursor cursor{begin_};
  fieldCount_ = 0;
  for (;;) {
    FieldSpan span{cursor.at, 0};
    const bool quoted = cursor.at < end_ && buffer_[cursor.at] == '"';
    if ((quoted ? ParseQuoted(cursor, span) : ParseBare(cursor, span)) == Parse::NeedMore) {
      return Parse::NeedMore;
    }
    if (cursor.at == end_ && !sourceEnded_) return Parse::NeedMore;
    cursor.escapes = cursor.escapes || span.escaped;
    AddField(span);
    const FieldEnd fieldEnd = EndField(cursor);
    if (fieldEnd == FieldEnd::NeedMore) return Parse::NeedMore;
    if (fieldEnd == FieldEnd::RecordEnd) break;
  }
  Commit(cursor);
  return Parse::Done;
}

// A field in double quotes, from its opening quote to just past its closing one, which a comma
// or a line end must follow. Doubled quotes inside are undone when the record is complete.
CsvReader::Parse CsvReader::ParseQuoted(Cursor& cursor, FieldSpan& span) {
  const char* const data = buffer_.data();
  const int64_t quoteLine = nextLine_ + cursor.lines;
  size_t at = cursor.at + 1;
  span.begin = at;
  for (;;) {
    const auto* quote = static_cast<const char*>(std::memchr(data + at, '"', end_ - at));
    if (quote == nullptr) {
      if (!sourceEnded_) return Parse::NeedMore;
      Fail("a quoted field that the table ends inside", quoteLine);
    }
    const auto q = static_cast<size_t>(quote - data);
    cursor.lines += std::count(data + at, quote, '\n');
    if (q + 1 == end_ && !sourceEnded_) return Parse::NeedMore;
    if (q + 1 < end_ && data[q + 1] == '"') {
      span.escaped = true;
      at = q + 2;
      continue;
    }
    span.length = q - span.begin;
    cursor.at = q + 1;
    break;
  }
  const size_t after = cursor.at;
  if (after < end_ && data[after] != ',' && data[after] != '\n' && data[after] != '\r') {
    Fail("text after the closing quote of a field", nextLine_ + cursor.lines);
  }
  return Parse::Done;
}

// A field without quotes, up to the comma or line end after it. A CR on its own inside a line
// is part of the field; a quote may not be.
CsvReader::Parse CsvReader::ParseBare(Cursor& cursor, FieldSpan& span) {
  const char* const data = buffer_.data();
  size_t at = cursor.at;
  for (;;) {
    while (at < end_ && !kSpecial[static_cast<unsigned char>(data[at])]) ++at;
    if (at == end_ || data[at] != '\r') break;
    if (at + 1 == end_) {
      if (!sourceEnded_) return Parse::NeedMore;
      break;  // a CR at the very end ends the last line
    }
    if (data[at + 1] == '\n') break;
    ++at;  // a CR on its own inside a line is part of the field
  }
  if (at < end_ && data[at] == '"') {
    Fail("a quote inside a field that does not begin with one", nextLine_ + cursor.lines);
  }
  span.length = at - span.begin;
  cursor.at = at;
  return Parse::Done;
}

// Steps over what ends a field: a comma, after which another field follows, or a line end (CR
// LF or LF) or the end of the table, which end the record.
CsvReader::FieldEnd CsvReader::EndField(Cursor& cursor) {
  const char* const data = buffer_.data();
  if (cursor.at == end_) return FieldEnd::RecordEnd;  // the last record has no line end
  if (data[cursor.at] == ',') {
    ++cursor.at;
    return FieldEnd::NextField;
  }
  if (data[cursor.at] == '\r') {
    if (cursor.at + 1 == end_) {
      if (!sourceEnded_) return FieldEnd::NeedMore;
      ++cursor.at;
      return FieldEnd::RecordEnd;
    }
    if (data[cursor.at + 1] != '\n') {
      Fail("a CR inside a line after a quoted field", nextLine_ + cursor.lines);
    }
    ++cursor.at;
  }
  ++cursor.at;  // the LF
  ++cursor.lines;
  return FieldEnd::RecordEnd;
}

// The record is complete: its bytes and lines are taken, and its quoted fields unescaped.
void CsvReader::Commit(const Cursor& cursor) {
  recordLine_ = nextLine_;
  nextLine_ += cursor.lines;
  begin_ = cursor.at;
  if (!cursor.escapes) return;
  for (size_t k = 0; k < fieldCount_; ++k) {
    FieldSpan& field = fields_[k];
    if (field.escaped) field.length = Unescape(buffer_.data() + field.begin, field.length);
  }
}
