// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/byte_source.h"

// Reads a CSV table as RFC 4180 has it, record by record, straight from a stream: UTF-8 with or
// without a byte-order mark, CR LF or LF line ends, fields in double quotes that may hold
// commas, line breaks and doubled quotes. The first record is the header; columns are found by
// their names there. Blank lines are skipped; a record with fewer fields than the header has
// empty fields for the rest, one with more has the extra ones ignored.
// Broken quoting (a quote inside an unquoted field, text after a closing quote, a quoted field
// that the table ends inside) and a record longer than maxRecordBytes throw InputError with
// where() "TABLE line N".
class CsvReader {
 public:
  static constexpr size_t maxRecordBytes = size_t{16} << 20;

  // Reads the header. `table` names the table in messages, e.g. "stops.txt".
  CsvReader(ByteSource& source, std::string table);

  // The index of the column of that name (spaces around header names do not count), or -1.
  int Column(std::string_view name) const;
  // The same, but throws InputError "no column NAME" at the header's line when there is none.
  int RequiredColumn(std::string_view name) const;

  // Moves to the next record; false at the end of the table.
  bool Next();
  // A field of the current record, quotes removed; empty for column -1 and missing fields. The
  // view is valid until the next call of Next.
  std::string_view Field(int column) const {
    if (column < 0 || static_cast<size_t>(column) >= fieldCount_) return {};
    const FieldSpan& span = fields_[column];
    return {buffer_.data() + span.begin, span.length};
  }
  // The line on which the current record begins, counted from 1 (the header's line is 1).
  int64_t line() const { return recordLine_; }
  const std::string& table() const { return table_; }
  // "TABLE line N" of the current record, for messages.
  std::string Where() const;

 private:
  struct FieldSpan {
    size_t begin;
    size_t length;
    bool escaped = false;  // holds doubled quotes, undone when the record is complete
  };
  // Where the parse of one record stands: the next byte, the line ends passed, and whether a
  // field holds doubled quotes.
  struct Cursor {
    size_t at;
    int64_t lines = 0;
    bool escapes = false;
  };
  enum class Parse { Done, NeedMore, End };
  enum class FieldEnd { NeedMore, NextField, RecordEnd };

  Parse ParseRecord();
  Parse ParseQuoted(Cursor& cursor, FieldSpan& span);
  Parse ParseBare(Cursor& cursor, FieldSpan& span);
  FieldEnd EndField(Cursor& cursor);
  void Commit(const Cursor& cursor);
  void AddField(const FieldSpan& span) {
    if (fieldCount_ == fields_.size()) fields_.resize(fields_.size() * 2 + 8);
    fields_[fieldCount_++] = span;
  }
  bool Refill();
  [[noreturn]] void Fail(const std::string& message, int64_t line) const;

  ByteSource& source_;
  std::string table_;
  std::vector<char> buffer_;
  size_t begin_ = 0;  // start of the unparsed bytes
  size_t end_ = 0;    // end of the bytes read
  bool sourceEnded_ = false;
  bool lastReadFilled_ = false;
  int64_t nextLine_ = 1;
  int64_t recordLine_ = 1;
  std::vector<FieldSpan> fields_;
  size_t fieldCount_ = 0;
  std::vector<std::string> header_;
};
