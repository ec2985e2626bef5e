// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_values.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "text/cp1252.h"
#include "text/digits.h"

namespace {

// The digits of `text` from `at`, at least one and at most `most`; advances `at`.
std::optional<int32_t> Digits(std::string_view text, size_t& at, size_t most) {
  int32_t value = 0;
  size_t count = 0;
  // Stops after `most` digits without failing: "123" with a limit of 2 gives 12 and leaves `at` on
  // the 3, so the caller must check what follows.
  while (at < text.size() && IsDigit(text[at]) && count < most) {
    value = value * 10 + (text[at] - '0');
    ++at;
    ++count;
  }
  if (count == 0) return std::nullopt;
  return value;
}

std::string ControlsAsSpaces(std::string text) {
  for (char& c : text) {
    // The cast matters where char is signed: the byte 0xE9 would be -23 there, fall below 0x20 and
    // turn an accented letter into a space.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return text;
}

}  // namespace

// The result is a view into the caller's characters and lives no longer than they do; a blank
// field gives an empty view.
std::string_view TrimGtfsField(std::string_view field) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!field.empty() && space(field.front())) field.remove_prefix(1);
  while (!field.empty() && space(field.back())) field.remove_suffix(1);
  return field;
}

std::optional<int32_t> ParseGtfsTime(std::string_view field) {
  // Nearly every time of a feed is "HH:MM:SS" as it stands.
  const auto digit = [&](size_t k) { return field[k] - '0'; };
  // The all_of test lets a colon stand anywhere, so the six digit places are each checked for one.
  // " 8:05:00" also has eight characters but fails on its space and takes the slower way below.
  if (field.size() == 8 && field[2] == ':' && field[5] == ':' &&
      std::all_of(field.begin(), field.end(), [](char c) { return IsDigit(c) || c == ':'; }) &&
      field[0] != ':' && field[1] != ':' && field[3] != ':' && field[4] != ':' && field[6] != ':' &&
      field[7] != ':') {
    const int32_t minutes = digit(3) * 10 + digit(4);
    const int32_t seconds = digit(6) * 10 + digit(7);
    if (minutes > 59 || seconds > 59) return std::nullopt;
    return (digit(0) * 10 + digit(1)) * 3600 + minutes * 60 + seconds;
  }
  const std::string_view text = TrimGtfsField(field);
  size_t at = 0;
  // Five digits keep the sum within 32 bits: 99999:59:59 is 359999999 seconds. A sixth digit would
  // stand where the colon must be, and the field is refused.
  const auto hours = Digits(text, at, 5);
  if (!hours || at >= text.size() || text[at++] != ':') return std::nullopt;
  const size_t minutesAt = at;
  const auto minutes = Digits(text, at, 2);
  // Digits is content with one digit, so the width is checked here: "8:5:00" is refused.
  if (!minutes || at - minutesAt != 2 || *minutes > 59) return std::nullopt;
  if (at >= text.size() || text[at++] != ':') return std::nullopt;
  const size_t secondsAt = at;
  const auto seconds = Digits(text, at, 2);
  if (!seconds || at - secondsAt != 2 || *seconds > 59 || at != text.size()) return std::nullopt;
  return *hours * 3600 + *minutes * 60 + *seconds;
}

std::optional<int32_t> ParseGtfsInteger(std::string_view field) {
  const std::string_view text = TrimGtfsField(field);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit and reports overflow as an error, so
  // "12a" is caught by the end pointer and 2147483648 by the error code.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<int32_t> ParseGtfsCount(std::string_view field) {
  const auto value = ParseGtfsInteger(field);
  if (!value || *value < 0) return std::nullopt;
  return value;
}

std::optional<int32_t> ParseGtfsDate(std::string_view field) {
  const std::string_view text = TrimGtfsField(field);
  if (text.size() != 8) return std::nullopt;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
  }
  const auto value = ParseGtfsCount(text);
  if (!value) return std::nullopt;
  // 20230229 splits into 2023, 2 and 29, which ok() refuses; 20240229 passes.
  const std::chrono::year_month_day day{std::chrono::year(*value / 10000),
                                        std::chrono::month(unsigned(*value / 100 % 100)),
                                        std::chrono::day(unsigned(*value % 100))};
  if (!day.ok()) return std::nullopt;
  return value;
}

// The date must be a real day, as ParseGtfsDate returns it, since nothing is checked here.
// 20240101, a Monday, gives 0.
int GtfsWeekday(int32_t date) {
  const std::chrono::year_month_day day{std::chrono::year(date / 10000),
                                        std::chrono::month(unsigned(date / 100 % 100)),
                                        std::chrono::day(unsigned(date % 100))};
  // iso_encoding: Monday 1 to Sunday 7.
  return static_cast<int>(std::chrono::weekday(std::chrono::sys_days(day)).iso_encoding()) - 1;
}

std::string GtfsStationName(std::string_view utf8) {
  std::string name = ControlsAsSpaces(Utf8ToCp1252(TrimGtfsField(utf8)));
  for (char& c : name) {
    if (c == '(') c = '[';
    if (c == ')') c = ']';
  }
  return name;
}

std::string GtfsLabel(std::string_view utf8, size_t maxLength) {
  std::string label = ControlsAsSpaces(Utf8ToCp1252(TrimGtfsField(utf8)));
  // Cut after the conversion, when each character is one byte, so the cut cannot split one.
  if (label.size() > maxLength) label.resize(maxLength);
  return label;
}
