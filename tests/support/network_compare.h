// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include "network/network.h"

// Success when the two networks hold the same nodes, names, every time and type cell (diagonal
// and negative times included), types and speeds; otherwise names the first difference.
// The search storage and the first-of-station flags are not compared. Both networks' link and
// station indexes must agree with their matrices and names (IndexesAgree).
::testing::AssertionResult SameNetwork(const Network& expected, const Network& actual);

// Success when every node's indexed links are exactly the cells of 0 or more of its matrix row,
// in ascending order, and every node's station and next node in the station are those its name
// gives; otherwise names the first difference.
::testing::AssertionResult IndexesAgree(const Network& network);
