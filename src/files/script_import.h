// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

class File;
class Network;

// Converts a script's section value into a link time in seconds, with the single-precision
// roundings of the original conversion reproduced exactly.
int16_t SectionTime(int16_t value);

// Fills the empty `network` from a script: one type per line block, one node per station line,
// line links both ways, the type "<Intersection>" and the interchange links between nodes of one
// station. Throws InputError naming the line ("line N", comment lines counted) for a broken
// script; the whole script is checked before the network is built, so `network` is then
// unchanged. Throws NotEnoughMemory (loading_memory.h) when the network would take more memory
// than the system can give, or an allocation fails; `network` is then empty.
void ImportScript(File& file, Network& network);
