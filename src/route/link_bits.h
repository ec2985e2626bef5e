#pragma once

#include <cstdint>

// One bit per cell of a link-time row: bit k of words[k / 64] is set where cells[k] >= 0 (the
// cell holds a link). Fills (count + 63) / 64 words; the bits from count on are clear.
void FindLinks(const int16_t* cells, int count, uint64_t* words);

// The instruction sets FindLinks can use; it takes the best one the processor has.
enum class LinkScan { Plain, Sse2, Avx2 };
bool CanScan(LinkScan scan);
// FindLinks with the given instruction set, which must be one the processor has.
void FindLinksWith(LinkScan scan, const int16_t* cells, int count, uint64_t* words);
