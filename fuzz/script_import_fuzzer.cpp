// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the script import. A refused script must name its line and leave the network empty; a
// script with LF line ends only must be told that lines end in CR LF; an imported network must
// be consistent, end with the interchange type and hold only names that the network file can
// store (its save and load are the network file fuzzer's concern).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/file.h"
#include "files/loading_memory.h"
#include "files/script_import.h"
#include "fuzz_input.h"
#include "network/input_error.h"
#include "network/network.h"

namespace {

constexpr size_t kMaxNameLength = 99;

bool IsPlainName(const std::string& name) {
  return name.size() <= kMaxNameLength && name.find('\0') == std::string::npos;
}

void CheckRefusal(const InputError& error, const Network& network, std::string_view bytes) {
  Check(network.nodeCount == 0 && network.typeCount == 0 && network.nodeNames.empty() &&
            network.typeNames.empty(),
        "a refused script changed the network");
  Check(!error.message().empty(), "a refusal without a message");
  const std::string& where = error.where();
  Check(where.rfind("line ", 0) == 0, "a refusal that names no line: " + where);
  const long line = std::stol(where.substr(5));
  // The script's lines: one per CR LF, and a last one that the end of the file cuts short. A
  // script that ends too early is refused at the line after its last.
  size_t lines = 0;
  size_t lineStart = 0;
  for (size_t at = bytes.find("\r\n"); at != std::string_view::npos;
       at = bytes.find("\r\n", lineStart)) {
    ++lines;
    lineStart = at + 2;
  }
  if (lineStart < bytes.size()) ++lines;
  Check(line >= 1 && static_cast<size_t>(line) <= lines + 1,
        "a refusal names a line the script does not have: " + where);
}

void CheckImported(const Network& network) {
  const std::string broken = BrokenInvariant(network);
  Check(broken.empty(), "inconsistent network: " + broken);
  Check(network.typeCount >= 1 && network.typeNames.back() == "<Intersection>",
        "the last type is not the interchange type");
  Check(std::all_of(network.typeSpeed.begin(), network.typeSpeed.end(),
                    [](uint16_t speed) { return speed == 100; }),
        "a type whose speed is not 100");
  Check(std::all_of(network.typeNames.begin(), network.typeNames.end(), IsPlainName),
        "a type name the network file cannot hold");
  for (int i = 0; i < network.nodeCount; ++i) {
    const std::string& name = network.nodeNames[i];
    Check(IsPlainName(name), "a node name the network file cannot hold");
    Check(name.size() >= 3 && name.back() == ')' && name.find(" (") != std::string::npos,
          "a node name not made of station and line: " + name);
    for (int j = 0; j < network.nodeCount; ++j) {
      Check(network.linkTime[i][j] >= -1, "a link time below -1");
      Check(network.linkType[i][j] >= 0 && network.linkType[i][j] < network.typeCount,
            "a link type outside the types");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Line ends as a Linux editor writes them: LF only (and no NUL that would hide the rest).
  const bool lineFeedOnly = bytes.find('\n') != std::string_view::npos &&
                            bytes.find('\r') == std::string_view::npos &&
                            bytes.find('\0') == std::string_view::npos;

  File file = FileHolding(bytes);
  Network network;
  try {
    ImportScript(file, network);
  } catch (const NotEnoughMemory& error) {
    // Refused for the memory it needs, not for a line of it.
    Check(network.nodeCount == 0 && network.typeCount == 0, "a refused script changed the network");
    return 0;
  } catch (const InputError& error) {
    CheckRefusal(error, network, bytes);
    Check(!lineFeedOnly || error.message().find("CR LF") != std::string::npos,
          "a script with LF line ends is not told that lines end in CR LF: " + error.message());
    return 0;
  }
  Check(!lineFeedOnly, "a script with LF line ends only was imported");
  CheckImported(network);
  return 0;
}
