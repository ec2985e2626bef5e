// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs the fuzzers found faults with, kept in tests/fuzz_regressions: network files
// (*.ntw) and scripts (*.scr). Every one of them must be read without a fault (in the sanitizer
// build: without an invalid access), and each gives the result its fault was about.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/file.h"
#include "files/network_file.h"
#include "files/script_import.h"
#include "network/input_error.h"
#include "network/network.h"
#include "support/paths.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFolder = SourcePath("tests/fuzz_regressions");

// Reads a kept input as the Open command would: a script by its extension, else a network
// file. Returns the refusal, or nothing when the input was accepted.
std::optional<InputError> Read(const fs::path& path) {
  std::optional<File> file = File::Open(path.string(), File::Mode::Read);
  if (!file) throw std::runtime_error("cannot open " + path.string());
  try {
    if (path.extension() == ".scr") {
      Network network;
      ImportScript(*file, network);
    } else {
      Network network = ReadNetwork(*file);
    }
  } catch (const InputError& error) {
    return error;
  }
  return std::nullopt;
}

TEST(FuzzRegression, EveryKeptInputIsReadOrRefusedWithItsPlace) {
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(kFolder)) inputs.push_back(entry.path());
  ASSERT_FALSE(inputs.empty()) << "no inputs in " << kFolder;
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    ASSERT_TRUE(input.extension() == ".scr" || input.extension() == ".ntw")
        << "a kept input must say what it is by its extension";
    const std::optional<InputError> refusal = Read(input);
    if (!refusal) continue;
    EXPECT_FALSE(refusal->message().empty());
    const std::string place = input.extension() == ".scr" ? "line " : "byte ";
    EXPECT_EQ(refusal->where().rfind(place, 0), 0u) << refusal->where();
  }
}

TEST(FuzzRegression, KeptInputsGiveTheResultsTheirFaultsWereAbout) {
  const struct {
    const char* file;
    const char* fault;
    const char* where;
    const char* message;  // a part of it
  } cases[] = {
      {"script-lf-only-short-pair-line.scr",
       "a script of two bytes with an LF line end was refused for a short pair line without "
       "saying that lines end in CR LF",
       "line 1", "lines end in CR LF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::optional<InputError> refusal = Read(kFolder / c.file);
    ASSERT_TRUE(refusal.has_value()) << c.fault;
    EXPECT_EQ(refusal->where(), c.where) << c.fault;
    EXPECT_NE(refusal->message().find(c.message), std::string::npos) << c.fault << "\n"
                                                                     << refusal->message();
  }
}

}  // namespace
