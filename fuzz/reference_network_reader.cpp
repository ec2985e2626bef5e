// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_network_reader.h"

#include <cstring>
#include <optional>

namespace {

// Decodes a network file held in memory through a Cursor, and encodes a network back into the same
// layout. The read takes a node count, then per node a row of n eight-byte cells, a name and four
// ignored bytes, then a type count and per type a name and a speed. The first item that fails ends
// the read through Refused, whose result carries only the offset, so a half-filled network never
// reaches the caller. ReferenceBytes repeats the same order of items, so the two must change
// together.
constexpr int kMaxNodes = 32765;

class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  size_t position() const { return position_; }
  // Comparing with the bytes left avoids a sum that could overflow, but relies on position_ never
  // passing the end: the unsigned difference would wrap.
  bool Has(size_t count) const { return bytes_.size() - position_ >= count; }

  std::optional<uint16_t> Word() {
    if (!Has(2)) return std::nullopt;
    const auto low = static_cast<unsigned char>(bytes_[position_]);
    const auto high = static_cast<unsigned char>(bytes_[position_ + 1]);
    position_ += 2;
    // The low byte comes first: the bytes 0x34 0x12 give 0x1234.
    return static_cast<uint16_t>(low | high << 8);
  }

  // A stored string, cut at its first NUL; nothing when it is refused (the cursor then stays at
  // its length word).
  std::optional<std::string> String() {
    const size_t start = position_;
    const std::optional<uint16_t> length = Word();
    // The length counts the closing NUL, so 1 is an empty string and 100 holds at most 99
    // characters. Has must come before the look at the last byte.
    if (!length || *length == 0 || *length > 100 || !Has(*length) ||
        bytes_[position_ + *length - 1] != '\0') {
      position_ = start;
      return std::nullopt;
    }
    std::string text(bytes_.substr(position_, *length));
    text.resize(std::strlen(text.c_str()));
    position_ += *length;
    return text;
  }

  // Does not check the end; callers call Has for these bytes first.
  void Skip(size_t count) { position_ += count; }

 private:
  std::string_view bytes_;
  size_t position_ = 0;
};

ReferenceNetwork Refused(size_t offset) {
  ReferenceNetwork refused;
  refused.errorOffset = static_cast<int64_t>(offset);
  return refused;
}

void PutWord(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void PutString(std::string& out, const std::string& text) {
  PutWord(out, static_cast<uint16_t>(text.size() + 1));
  out += text;
  out += '\0';
}

// A count: 0 when the file ends before it, nothing when the file ends inside it.
std::optional<int16_t> Count(Cursor& in) {
  if (!in.Has(1)) return 0;
  const std::optional<uint16_t> word = in.Word();
  if (!word) return std::nullopt;
  // Words from 0x8000 up turn negative, which the callers refuse.
  return static_cast<int16_t>(*word);
}

}  // namespace

ReferenceNetwork ReadReferenceNetwork(std::string_view bytes, bool sizeKnown) {
  Cursor in(bytes);
  ReferenceNetwork network;
  const std::optional<int16_t> nodes = Count(in);
  if (!nodes) return Refused(0);
  const int16_t n = *nodes;
  if (n < 0 || n > kMaxNodes) return Refused(0);
  // Each node needs 8 bytes per cell plus 7: a length word, a lone NUL and four reserved bytes.
  // For n = 2 that is 2 + 2 * 23 = 48. Near kMaxNodes the product exceeds 32 bits, hence int64_t.
  const auto smallest = 2 + int64_t{n} * (8 * int64_t{n} + 7);
  if (n > 0 && sizeKnown && static_cast<int64_t>(bytes.size()) < smallest) return Refused(0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      // Testing the whole cell at once makes the offset that of the cell's start, and guarantees
      // that both Words below have a value.
      if (!in.Has(8)) return Refused(in.position());
      network.times.push_back(static_cast<int16_t>(*in.Word()));
      network.types.push_back(static_cast<int16_t>(*in.Word()));
      in.Skip(4);
    }
    std::optional<std::string> name = in.String();
    if (!name) return Refused(in.position());
    network.nodeNames.push_back(*name);
    if (!in.Has(4)) return Refused(in.position());
    in.Skip(4);
  }
  network.nodeCount = n;
  const size_t typeCountAt = in.position();
  const std::optional<int16_t> types = Count(in);
  if (!types || *types < 0) return Refused(typeCountAt);
  const int16_t m = *types;
  for (int k = 0; k < m; ++k) {
    std::optional<std::string> name = in.String();
    if (!name) return Refused(in.position());
    network.typeNames.push_back(*name);
    const size_t speedAt = in.position();
    const std::optional<uint16_t> speed = in.Word();
    if (!speed) return Refused(speedAt);
    network.typeSpeed.push_back(*speed);
  }
  // Bytes left after the last type refuse the file; a file that ends right after its nodes passes
  // with no types.
  if (in.Has(1)) return Refused(in.position());
  network.accepted = true;
  return network;
}

std::string ReferenceBytes(const ReferenceNetwork& network) {
  std::string out;
  const int n = network.nodeCount;
  PutWord(out, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      PutWord(out, static_cast<uint16_t>(network.times[static_cast<size_t>(i) * n + j]));
      PutWord(out, static_cast<uint16_t>(network.types[static_cast<size_t>(i) * n + j]));
      PutWord(out, 0);
      PutWord(out, 0);
    }
    PutString(out, network.nodeNames[i]);
    PutWord(out, 0);
    PutWord(out, 0);
  }
  PutWord(out, static_cast<uint16_t>(network.typeNames.size()));
  for (size_t k = 0; k < network.typeNames.size(); ++k) {
    PutString(out, network.typeNames[k]);
    PutWord(out, network.typeSpeed[k]);
  }
  return out;
}
