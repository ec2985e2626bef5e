// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV reader on its own: records and fields of tricky tables, read whole and read a few
// bytes at a time (so that every record and field is cut at every place by a block end), and
// the refusals with their lines.

#include "files/csv_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "network/input_error.h"
#include "support/text_source.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

// Every record as its fields in header order, each prefixed by its line.
Records ReadAll(const std::string& text, size_t block) {
  TextSource source(text, block);
  CsvReader reader(source, "t.txt");
  const std::vector<int> columns = {reader.Column("a"), reader.Column("b"), reader.Column("c")};
  Records records;
  while (reader.Next()) {
    std::vector<std::string> record = {std::to_string(reader.line())};
    for (const int column : columns) record.emplace_back(reader.Field(column));
    records.push_back(record);
  }
  return records;
}

TEST(CsvReader, RecordsAndFieldsWhereverTheBlocksEnd) {
  struct {
    const char* what;
    std::string text;
    Records records;
  } cases[] = {
      {"plain LF", "a,b,c\n1,2,3\n4,5,6\n", {{"2", "1", "2", "3"}, {"3", "4", "5", "6"}}},
      {"CR LF, byte-order mark, no last line end",
       "\xEF\xBB\xBF"
       "c,b,a\r\n1,2,3\r\n4,5,6",
       {{"2", "3", "2", "1"}, {"3", "6", "5", "4"}}},
      {"quotes, doubled quotes, commas and line breaks inside",
       "a,b,c\n\"x,y\",\"say \"\"hi\"\"\",\"two\r\nlines\"\n\"\",\"\"\"\",z\n",
       {{"2", "x,y", "say \"hi\"", "two\r\nlines"}, {"4", "", "\"", "z"}}},
      {"blank lines skipped, short and long records",
       "a,b,c\n\n1\n\r\n1,2,3,4,5\n",
       {{"3", "1", "", ""}, {"5", "1", "2", "3"}}},
      {"a CR on its own is part of a field", "a,b\nx\ry,z\n", {{"2", "x\ry", "z", ""}}},
      {"a CR at the very end ends the last line", "a,b\n1,2\r", {{"2", "1", "2", ""}}},
      {"unknown and missing columns", "z,a\n9,1\n", {{"2", "1", "", ""}}},
      {"header only", "a,b,c\n", {}},
      {"nothing at all", "", {}},
  };
  for (const auto& c : cases) {
    for (const size_t block : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{1} << 20}) {
      SCOPED_TRACE(std::string(c.what) + ", blocks of " + std::to_string(block));
      EXPECT_EQ(ReadAll(c.text, block), c.records);
    }
  }
}

TEST(CsvReader, BrokenQuotingIsRefusedAtItsLine) {
  struct {
    std::string text;
    std::string where;
    std::string message;
  } bad[] = {
      // A quote in the middle of an unquoted field.
      {"a,b\n1,2\n3,x\"y\n", "t.txt line 3", "a quote inside a field that does not begin with one"},
      // Text between the closing quote and the comma.
      {"a,b\n\"1\"2,3\n", "t.txt line 2", "text after the closing quote of a field"},
      // A quoted field that the table ends inside; named by the line where it opens.
      {"a,b\n1,2\n\"3,\n4\n5\n", "t.txt line 3", "a quoted field that the table ends inside"},
      // A CR after a closing quote that no LF follows.
      {"a,b\n\"1\"\r2\n", "t.txt line 2", "a CR inside a line after a quoted field"},
      // Broken quoting in the header.
      {"a,\"b\n", "t.txt line 1", "a quoted field that the table ends inside"},
  };
  for (const auto& c : bad) {
    for (const size_t block : {size_t{1}, size_t{1} << 20}) {
      SCOPED_TRACE(c.text + ", blocks of " + std::to_string(block));
      try {
        ReadAll(c.text, block);
        ADD_FAILURE() << "not refused";
      } catch (const InputError& error) {
        EXPECT_EQ(error.where(), c.where);
        EXPECT_EQ(error.message(), c.message);
      }
    }
  }
}

TEST(CsvReader, ARecordLongerThanTheLimitIsRefused) {
  const std::string text = "a\n\"" + std::string(CsvReader::maxRecordBytes + 10, 'x') + "\"\n";
  TextSource source(text, size_t{1} << 20);
  CsvReader reader(source, "t.txt");
  try {
    reader.Next();
    ADD_FAILURE() << "not refused";
  } catch (const InputError& error) {
    EXPECT_EQ(error.what(), std::string("t.txt line 2: a record longer than 16 MiB"));
  }
}

TEST(CsvReader, RequiredColumnNamesTheTable) {
  TextSource source("a,b\n", 100);
  CsvReader reader(source, "t.txt");
  EXPECT_EQ(reader.RequiredColumn("b"), 1);
  try {
    reader.RequiredColumn("c");
    ADD_FAILURE() << "not refused";
  } catch (const InputError& error) {
    EXPECT_EQ(error.what(), std::string("t.txt line 1: no column c"));
  }
}

}  // namespace
