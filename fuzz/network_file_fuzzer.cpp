// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the network file reader. Every input is read from a regular file and, when it fits,
// from a pipe; both readings must agree with the plain reference reader: the same verdict, the
// refusal at the same byte, the same network. An accepted network must save to the canonical
// bytes and load back from them unchanged.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/file.h"
#include "files/network_file.h"
#include "fuzz_input.h"
#include "network/input_error.h"
#include "network/network.h"
#include "reference_network_reader.h"

namespace {

// The network, or the error that refused the file.
struct Reading {
  // After Read exactly one of the two is set: the network on success, the error on a refusal.
  std::unique_ptr<Network> network;
  std::optional<InputError> error;
};

// Reads `file` once and keeps a refusal as a value, so that it can be compared later. Exceptions
// other than InputError pass through and end the run.
Reading Read(File& file) {
  Reading reading;
  try {
    reading.network = std::make_unique<Network>(ReadNetwork(file));
  } catch (const InputError& error) {
    reading.error = error;
  }
  return reading;
}

// Indexes the arrays of `actual` by the counts, so BrokenInvariant must have passed before the
// call.
std::string ContentDifference(const ReferenceNetwork& expected, const Network& actual) {
  if (expected.nodeCount != actual.nodeCount) return "node count";
  if (static_cast<size_t>(actual.typeCount) != expected.typeNames.size()) return "type count";
  const int n = expected.nodeCount;
  for (int i = 0; i < n; ++i) {
    if (expected.nodeNames[i] != actual.nodeNames[i]) return "name of node " + std::to_string(i);
    for (int j = 0; j < n; ++j) {
      // The reference holds its matrices flat, row after row: with n = 3, row 1 and column 2 give
      // cell 5. The cast comes before the multiplication so that it is done in size_t.
      const size_t cell = static_cast<size_t>(i) * n + j;
      if (expected.times[cell] != actual.linkTime[i][j]) return "a link time";
      if (expected.types[cell] != actual.linkType[i][j]) return "a link type";
    }
  }
  for (size_t k = 0; k < expected.typeNames.size(); ++k) {
    if (expected.typeNames[k] != actual.typeNames[k]) return "a type name";
    if (expected.typeSpeed[k] != actual.typeSpeed[k]) return "a type speed";
  }
  return {};
}

void CheckAgainstReference(const Reading& reading, const ReferenceNetwork& expected,
                           std::string_view source) {
  const std::string from = " (" + std::string(source) + ")";
  if (!expected.accepted) {
    Check(reading.error.has_value(), "a file the reference refuses was accepted" + from);
    // The position must match exactly: an errorOffset of 12 demands a where() of "byte 12".
    const std::string where = "byte " + std::to_string(expected.errorOffset);
    Check(reading.error->where() == where,
          "refused at " + reading.error->where() + ", expected " + where + from);
    Check(!reading.error->message().empty(), "a refusal without a message" + from);
    return;
  }
  // The message is built before Check runs, even when the check passes, so the error may be read
  // only if there is one.
  Check(reading.network != nullptr,
        "a file the reference accepts was refused: " +
            (reading.error ? reading.error->where() + ": " + reading.error->message()
                           : std::string("?")) +
            from);
  const std::string broken = BrokenInvariant(*reading.network);
  Check(broken.empty(), "inconsistent network: " + broken + from);
  const std::string difference = ContentDifference(expected, *reading.network);
  Check(difference.empty(), "the reading differs from the reference in " + difference + from);
}

// `expected` must be an accepted reading. The caller ensures this, since CheckAgainstReference has
// already aborted if a network was read from bytes that the reference refuses.
void CheckRoundTrip(const Network& loaded, const ReferenceNetwork& expected) {
  const std::string saved = SavedBytes(loaded);
  Check(saved == ReferenceBytes(expected), "saving does not give the canonical bytes");
  // This refills the memory file that held the fuzz input, which has been read to its verdict by
  // now.
  File again = FileHolding(saved);
  const Network reloaded = ReadNetwork(again);
  const std::string difference = NetworkDifference(loaded, reloaded);
  Check(difference.empty(), "loading the saved bytes changes the " + difference);
  // The network comparison covers only the fields it looks at; saving once more also shows any
  // other difference that reaches the bytes.
  Check(SavedBytes(reloaded) == saved, "saving the reloaded network gives other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  File file = FileHolding(bytes);
  const Reading fromFile = Read(file);
  // The reference is told whether the size is known, so the regular file and the pipe are each
  // held against their own expected verdict and offset.
  const ReferenceNetwork expected = ReadReferenceNetwork(bytes, /*sizeKnown=*/true);
  CheckAgainstReference(fromFile, expected, "regular file");

  if (std::optional<File> pipe = PipeHolding(bytes)) {
    CheckAgainstReference(Read(*pipe), ReadReferenceNetwork(bytes, /*sizeKnown=*/false), "pipe");
  }

  // Only the reading from the regular file makes the round trip; the one from the pipe ends with
  // its comparison to the reference.
  if (fromFile.network) CheckRoundTrip(*fromFile.network, expected);
  return 0;
}
