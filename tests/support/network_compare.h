#pragma once

#include <gtest/gtest.h>

#include "network/network.h"

// Success when the two networks hold the same nodes, names, every time and type cell (diagonal
// and negative times included), types and speeds; otherwise names the first difference.
// The search storage and the first-of-station flags are not compared.
::testing::AssertionResult SameNetwork(const Network& expected, const Network& actual);
