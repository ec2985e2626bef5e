// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A second, deliberately plain reader of the network file, written straight from the layout and
// its refusals, for the fuzz target to compare the real reader with: the same verdict, the same
// offset when a file is refused, the same content and the same canonical bytes when it is
// accepted.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ReferenceNetwork {
  bool accepted = false;
  int64_t errorOffset = -1;  // where the refused item starts

  int nodeCount = 0;
  std::vector<int16_t> times;  // row after row
  std::vector<int16_t> types;
  std::vector<std::string> nodeNames;
  std::vector<std::string> typeNames;
  std::vector<uint16_t> typeSpeed;
};

// `sizeKnown`: whether the reader may compare the file's size with what its node count needs
// before reading the nodes (a regular file), or learns the size only by reading (a pipe).
ReferenceNetwork ReadReferenceNetwork(std::string_view bytes, bool sizeKnown);

// The bytes a writer of the format gives for an accepted network: reserved words as 0.
std::string ReferenceBytes(const ReferenceNetwork& network);
