// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "network/network.h"

class File;

// Reads a network file from its current position. Throws InputError naming the problem, with
// where() "byte N" at the item that is bad: a negative count, a node count beyond
// Network::maxNodes or too large for the file's size, a bad string, a file that ends inside a
// node record or a string, bytes after the last type record. Memory follows the cells that are
// set, row by row as they arrive, beside a few bytes per node for the node count; NotEnoughMemory
// when what the rows read so far project for the whole network is more than the system can
// give. Nodes start unsettled at distance 0; the first-of-station flags are not computed.
Network ReadNetwork(File& file);

// Writes `network` as a network file in large blocks; throws std::runtime_error when a write
// fails, or before writing anything when a name is longer than 99 characters or holds a NUL.
void WriteNetwork(const Network& network, File& file);

// Words and strings of the network file: 16-bit little-endian words; a string is a length word
// counting the characters and the NUL, then the characters and the NUL. These work straight on
// the file, a few bytes per call; ReadNetwork and WriteNetwork use their own buffered reader and
// writer (network_file.cpp), which give the same bytes.

// A word; 0 when the file ends before both of its bytes.
uint16_t ReadWord(File& file);
// Throws std::runtime_error when the write fails.
void WriteWord(File& file, uint16_t value);
// A stored name, cut at its first NUL. Throws InputError (without a position) when the length
// word is 0 or above 100, the last stored byte is not NUL, or the file ends inside the string.
std::string ReadString(File& file);
// Throws std::runtime_error for a text of more than 99 characters or with a NUL in it (the
// format cannot hold it; nothing is written), and when the write fails.
void WriteString(File& file, std::string_view text);
