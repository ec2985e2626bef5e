// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the fuzz targets: the input bytes as an open File, the bytes a network saves
// to, and a field-by-field comparison of two networks. Each check that fails aborts, so that
// libFuzzer keeps the input that showed it.

#include <optional>
#include <string>
#include <string_view>

#include "files/file.h"

class Network;

// `bytes` as a regular file opened for reading: its size is known to the reader.
File FileHolding(std::string_view bytes);

// `bytes` as the read end of a pipe whose writer has gone: the reader sees no size. Nothing when
// the bytes do not fit into the pipe's buffer.
std::optional<File> PipeHolding(std::string_view bytes);

// The bytes WriteNetwork writes for `network`.
std::string SavedBytes(const Network& network);

// The first difference between two networks (nodes, names, every cell, types, speeds), or empty.
std::string NetworkDifference(const Network& expected, const Network& actual);

// What is wrong with the record's own consistency (array sizes against the counts), or empty.
std::string BrokenInvariant(const Network& network);

// Prints `what` and aborts when `condition` is false.
void Check(bool condition, std::string_view what);
