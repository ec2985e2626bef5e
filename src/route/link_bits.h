// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The links of a row that can lower or tie a node's time: bit k of words[k / 64] is set where
// cells[k] >= 0 (the cell holds a link) and distance + cells[k] <= times[k], the sum saturated
// at 32767. `distance` is 0 or more. Fills (count + 63) / 64 words; the bits from count on are
// clear.
void FindOffers(const int16_t* cells, const int16_t* times, int16_t distance, int count,
                uint64_t* words);

// The instruction sets FindOffers can use; it takes the best one the processor has.
enum class LinkScan { Plain, Sse2, Avx2 };
bool CanScan(LinkScan scan);
// FindOffers with the given instruction set, which must be one the processor has.
void FindOffersWith(LinkScan scan, const int16_t* cells, const int16_t* times, int16_t distance,
                    int count, uint64_t* words);
