// SPDX-License-Identifier: GPL-3.0-or-later
// section-time VALUE...: the link time a script's section value gives.

#include <CLI/CLI.hpp>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_failure.h"
#include "cli/commands.h"
#include "cli/text_output.h"
#include "files/script_import.h"

namespace {

int16_t SectionValue(const std::string& text) {
  std::string_view digits = text;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  // from_chars reads a "-" of its own, which would take "+-5" for -5: one sign at most.
  const bool twoSigns = digits.size() < text.size() && digits.starts_with('-');
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || twoSigns || error != std::errc() || end != digits.data() + digits.size() ||
      value < -32768 || value > 32767) {
    throw UsageError("not a section value: " + text + " (a whole number from -32768 to 32767)");
  }
  return static_cast<int16_t>(value);
}

void RunSectionTimes(const std::vector<std::string>& args) {
  // Every value is checked before anything is printed.
  std::vector<int16_t> values;
  for (const std::string& arg : args) values.push_back(SectionValue(arg));
  WriteToStdout([&](TextOutput& out) {
    for (const int16_t value : values) out << value << " " << SectionTime(value) << "\n";
  });
}

}  // namespace

void AddSectionTimeCommand(CLI::App& program) {
  auto values = std::make_shared<std::vector<std::string>>();
  CLI::App* command =
      program.add_subcommand("section-time", "Print the link time of each section value");
  command->add_option("VALUE", *values, "Section values, whole numbers from -32768 to 32767")
      ->required();
  command->footer("Prints one line \"VALUE TIME\" per value.");
  command->callback([values] { RunSectionTimes(*values); });
}
