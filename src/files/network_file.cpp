// SPDX-License-Identifier: GPL-3.0-or-later
// The network file: the four word and string primitives, the buffered reader and writer, and
// the reading and writing of a whole network with them.
//
// Layout: node count; per node N link cells (time, type, two reserved words), the name, two
// reserved words; type count; per type the name and the speed. Words are 16-bit little-endian.

#include "files/network_file.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "files/cell_words.h"
#include "files/file.h"
#include "files/loading_memory.h"
#include "network/input_error.h"
#include "network/network.h"

namespace {

// [SECTION] Words and strings

constexpr size_t kBlockSize = size_t{1} << 20;
constexpr size_t kCellBytes = 8;
// A stored string holds at most 99 characters and the NUL: the readers' buffer of 100 bytes.
constexpr uint16_t kMaxStoredLength = 100;
constexpr size_t kMaxNameLength = kMaxStoredLength - 1;

uint16_t LoadWord(const unsigned char* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void StoreWord(unsigned char* bytes, uint16_t value) {
  bytes[0] = static_cast<unsigned char>(value & 0xFF);
  bytes[1] = static_cast<unsigned char>(value >> 8);
}

// Refuses a length word that no writer gives: 0 (not even the NUL) or more than the buffer.
// `subject` names the string in the message ("the name of node 3").
void CheckStoredLength(uint16_t length, const std::string& subject) {
  if (length == 0) throw InputError(subject + " has the length 0 (it must count its NUL)");
  if (length > kMaxStoredLength) {
    throw InputError(subject + " has the length " + std::to_string(length) +
                     ", more than the 100 bytes a name may take");
  }
}

// The name in `length` stored bytes, which must end in NUL; an earlier NUL cuts it there.
std::string NameFromStored(const unsigned char* bytes, uint16_t length,
                           const std::string& subject) {
  if (bytes[length - 1] != 0) throw InputError(subject + " does not end in a NUL byte");
  const auto* chars = reinterpret_cast<const char*>(bytes);
  return std::string(chars, strnlen(chars, length));
}

void CheckNameForWriting(std::string_view text) {
  if (text.size() > kMaxNameLength) {
    throw std::runtime_error("cannot save the name \"" + std::string(text.substr(0, 20)) +
                             "...\": it is longer than 99 characters");
  }
  if (text.find('\0') != std::string_view::npos) {
    throw std::runtime_error("cannot save a name that holds a NUL character");
  }
}

std::string ByteOffset(int64_t offset) {
  return "byte " + std::to_string(offset);
}

// [SECTION] Buffered reading

// Reads the file in blocks of 1 MiB and hands out its bytes; knows the file offset of every
// byte for the error messages.
class BlockReader {
 public:
  explicit BlockReader(File& file) : file_(file), buffer_(kBlockSize) {}

  int64_t Offset() const { return base_ + static_cast<int64_t>(pos_); }
  size_t Available() const { return end_ - pos_; }
  const unsigned char* Data() const { return buffer_.data() + pos_; }
  void Skip(size_t count) {
    assert(count <= Available() && "skipping past the buffered bytes");
    pos_ += count;
  }

  // Makes at least `count` bytes available (count <= block size); false at the end of the file.
  bool Ensure(size_t count) {
    assert(count <= buffer_.size() && "request larger than a block");
    if (Available() >= count) return true;
    std::memmove(buffer_.data(), Data(), Available());
    base_ += static_cast<int64_t>(pos_);
    end_ -= pos_;
    pos_ = 0;
    while (end_ < count && !atEnd_) {
      const size_t got = file_.Read(buffer_.data() + end_, buffer_.size() - end_);
      end_ += got;
      // A failed read is no end of the file: what follows would pass for a shorter network.
      if (file_.readError() != 0) {
        throw InputError("cannot read the file: " + std::string(std::strerror(file_.readError())),
                         ByteOffset(base_ + static_cast<int64_t>(end_)));
      }
      if (got == 0) atEnd_ = true;
    }
    return end_ >= count;
  }

  // A word, or nothing when the file ends before both of its bytes.
  std::optional<uint16_t> Word() {
    if (!Ensure(2)) return std::nullopt;
    const uint16_t value = LoadWord(Data());
    Skip(2);
    return value;
  }

  // A string; `subject` names it in the errors ("the name of node 3"), which give the offset
  // of its length word.
  std::string String(const std::string& subject) {
    const std::string where = ByteOffset(Offset());
    try {
      if (!Ensure(2)) throw InputError("the file ends inside " + subject);
      const uint16_t length = LoadWord(Data());
      CheckStoredLength(length, subject);
      if (!Ensure(2 + size_t{length})) throw InputError("the file ends inside " + subject);
      std::string name = NameFromStored(Data() + 2, length, subject);
      Skip(2 + size_t{length});
      return name;
    } catch (const InputError& error) {
      throw error.At(where);
    }
  }

 private:
  File& file_;
  std::vector<unsigned char> buffer_;
  int64_t base_ = 0;  // file offset of buffer_[0]
  size_t pos_ = 0;
  size_t end_ = 0;
  bool atEnd_ = false;
};

// [SECTION] Buffered writing

class BlockWriter {
 public:
  explicit BlockWriter(File& file) : file_(file), buffer_(kBlockSize) {}

  // Room for `count` bytes (count <= block size) at Data(); Commit(count) keeps them.
  unsigned char* Reserve(size_t count) {
    assert(count <= buffer_.size() && "request larger than a block");
    if (buffer_.size() - used_ < count) Flush();
    return buffer_.data() + used_;
  }
  void Commit(size_t count) { used_ += count; }
  size_t Room() const { return buffer_.size() - used_; }

  void Word(uint16_t value) {
    StoreWord(Reserve(2), value);
    Commit(2);
  }

  void String(std::string_view text) {
    const size_t stored = text.size() + 1;
    unsigned char* out = Reserve(2 + stored);
    StoreWord(out, static_cast<uint16_t>(stored));
    std::memcpy(out + 2, text.data(), text.size());
    out[2 + text.size()] = 0;
    Commit(2 + stored);
  }

  void Flush() {
    if (used_ == 0) return;
    if (!file_.Write(buffer_.data(), used_)) {
      const int error = errno;
      // errno stays set for callers that report the system's reason themselves.
      std::string reason = "cannot write the network file: " + std::string(std::strerror(error));
      errno = error;
      throw std::runtime_error(reason);
    }
    used_ = 0;
  }

 private:
  File& file_;
  std::vector<unsigned char> buffer_;
  size_t used_ = 0;
};

// [SECTION] Node records

// The smallest file that holds `nodes` node records: the count, and per node its cells, a name
// of no characters (length word and NUL) and the two reserved words.
int64_t SmallestFileFor(int64_t nodes) {
  return 2 + nodes * (static_cast<int64_t>(kCellBytes) * nodes + 7);
}

std::string NodeWhat(int node) {
  return "the record of node " + std::to_string(node);
}

// The set cells of node `node`'s row, collected into `set` as they stream past in the buffer.
void ReadCells(BlockReader& reader, int node, int nodeCount, SetCells& set) {
  set.timeCount = set.typeCount = 0;
  int j = 0;
  while (j < nodeCount) {
    if (!reader.Ensure(kCellBytes)) {
      throw InputError("the file ends inside " + NodeWhat(node), ByteOffset(reader.Offset()));
    }
    const int count =
        static_cast<int>(std::min<size_t>(nodeCount - j, reader.Available() / kCellBytes));
    CollectSetCells(reader.Data(), count, j, set);
    reader.Skip(static_cast<size_t>(count) * kCellBytes);
    j += count;
  }
}

void SkipReservedWords(BlockReader& reader, int node) {
  if (!reader.Ensure(4)) {
    throw InputError("the file ends inside " + NodeWhat(node), ByteOffset(reader.Offset()));
  }
  reader.Skip(4);
}

int16_t ReadCount(BlockReader& reader, const char* what, int limit) {
  const int64_t start = reader.Offset();
  // A file may end before a count: an empty file has no nodes, and a file that ends right
  // after its node records has no types. A count cut in half is a damaged file.
  if (!reader.Ensure(1)) return 0;
  const std::optional<uint16_t> word = reader.Word();
  if (!word) {
    throw InputError("the file ends inside the " + std::string(what) + " count", ByteOffset(start));
  }
  const auto count = static_cast<int16_t>(*word);
  if (count < 0) {
    throw InputError(
        "the " + std::string(what) + " count " + std::to_string(count) + " is negative",
        ByteOffset(start));
  }
  if (count > limit) {
    throw InputError("the " + std::string(what) + " count " + std::to_string(count) +
                         " is more than the " + std::to_string(limit) + " a network may hold",
                     ByteOffset(start));
  }
  return count;
}

void WriteCells(BlockWriter& writer, const int16_t* times, const int16_t* types, int count) {
  int j = 0;
  while (j < count) {
    unsigned char* out = writer.Reserve(kCellBytes);
    const int fit = static_cast<int>(std::min<size_t>(count - j, writer.Room() / kCellBytes));
    PackCells(times + j, types + j, fit, out);
    writer.Commit(static_cast<size_t>(fit) * kCellBytes);
    j += fit;
  }
}

// The node records, into `network`, which is still empty. Each row goes into the network's
// cells as soon as it is read, so memory follows the cells that are set, and the estimate of
// what the whole network will take is checked as rows arrive.
void ReadNodeRecords(BlockReader& reader, int16_t n, LoadingEstimate& estimate, Network& network) {
  network.BeginRows(n);
  SetCells set(n);
  for (int i = 0; i < n; ++i) {
    ReadCells(reader, i, n, set);
    estimate.AddRow(static_cast<int>(set.timeCount), static_cast<int>(set.typeCount));
    // The row's links are indexed right after its cells, while they are in the cache.
    network.SetRow(i, set.Times(), set.Types());
    network.AddFilledNode(reader.String("the name of node " + std::to_string(i)));
    SkipReservedWords(reader, i);
  }
  network.EndRows();
}

void ReadTypeRecords(BlockReader& reader, Network& network) {
  const int16_t m = ReadCount(reader, "type", std::numeric_limits<int16_t>::max());
  for (int k = 0; k < m; ++k) {
    network.typeNames.push_back(reader.String("the name of type " + std::to_string(k)));
    const int64_t speedAt = reader.Offset();
    const std::optional<uint16_t> speed = reader.Word();
    if (!speed) {
      throw InputError("the file ends inside the speed of type " + std::to_string(k),
                       ByteOffset(speedAt));
    }
    network.typeSpeed.push_back(*speed);
  }
  network.typeCount = m;
}

// The whole file into the empty `network`; `estimate` learns the node count as soon as it is
// read.
void ReadRecords(File& file, LoadingEstimate& estimate, Network& network) {
  BlockReader reader(file);
  const int16_t n = ReadCount(reader, "node", Network::maxNodes);
  const int64_t size = file.Size();
  if (n > 0 && size >= 0 && size < SmallestFileFor(n)) {
    throw InputError("the file has " + std::to_string(size) + " bytes, too few for " +
                         std::to_string(n) + " nodes (at least " +
                         std::to_string(SmallestFileFor(n)) + ")",
                     ByteOffset(0));
  }
  estimate.Begin(n);
  ReadNodeRecords(reader, n, estimate, network);
  ReadTypeRecords(reader, network);
  // Nothing follows the last type record in a network file; more bytes mean another kind of
  // file, or two files run together.
  if (reader.Ensure(1)) {
    throw InputError("the file goes on after the last type record", ByteOffset(reader.Offset()));
  }
}

}  // namespace

// [SECTION] The primitives on an unbuffered file

uint16_t ReadWord(File& file) {
  std::array<unsigned char, 2> bytes{};
  if (file.Read(bytes.data(), bytes.size()) < bytes.size()) return 0;
  return LoadWord(bytes.data());
}

void WriteWord(File& file, uint16_t value) {
  std::array<unsigned char, 2> bytes{};
  StoreWord(bytes.data(), value);
  if (!file.Write(bytes.data(), bytes.size())) throw std::runtime_error("cannot write a word");
}

std::string ReadString(File& file) {
  std::array<unsigned char, 2> word{};
  if (file.Read(word.data(), word.size()) < word.size()) {
    throw InputError("the file ends inside a string");
  }
  const uint16_t length = LoadWord(word.data());
  CheckStoredLength(length, "a string");
  std::array<unsigned char, kMaxStoredLength> bytes{};
  if (file.Read(bytes.data(), length) < length) throw InputError("the file ends inside a string");
  return NameFromStored(bytes.data(), length, "a string");
}

void WriteString(File& file, std::string_view text) {
  CheckNameForWriting(text);
  std::array<unsigned char, 2 + kMaxStoredLength> bytes{};
  StoreWord(bytes.data(), static_cast<uint16_t>(text.size() + 1));
  std::memcpy(bytes.data() + 2, text.data(), text.size());
  if (!file.Write(bytes.data(), 2 + text.size() + 1)) {
    throw std::runtime_error("cannot write a string");
  }
}

// [SECTION] Reading and writing a whole network

Network ReadNetwork(File& file) {
  Network network;
  LoadingEstimate estimate;
  try {
    ReadRecords(file, estimate, network);
  } catch (const std::bad_alloc&) {
    // The system gave less than it seemed to have, or the process may take no more.
    throw NotEnoughMemory(estimate.nodes(), estimate.Projected());
  }
  return network;
}

void WriteNetwork(const Network& network, File& file) {
  for (int i = 0; i < network.nodeCount; ++i) CheckNameForWriting(network.nodeNames[i]);
  for (int k = 0; k < network.typeCount; ++k) CheckNameForWriting(network.typeNames[k]);
  BlockWriter writer(file);
  writer.Word(static_cast<uint16_t>(network.nodeCount));
  // Every row whole, the cells never set filled in.
  std::vector<int16_t> times(static_cast<size_t>(network.nodeCount));
  std::vector<int16_t> types(static_cast<size_t>(network.nodeCount));
  for (int i = 0; i < network.nodeCount; ++i) {
    network.linkTime.Expand(i, times.data());
    network.linkType.Expand(i, types.data());
    WriteCells(writer, times.data(), types.data(), network.nodeCount);
    writer.String(network.nodeNames[i]);
    writer.Word(0);
    writer.Word(0);
  }
  writer.Word(static_cast<uint16_t>(network.typeCount));
  for (int k = 0; k < network.typeCount; ++k) {
    writer.String(network.typeNames[k]);
    writer.Word(network.typeSpeed[k]);
  }
  writer.Flush();
}
