#include "support/network_compare.h"

#include <string>

namespace {

// Built by appending: GCC 12 sees a false overlap in `"(" + std::to_string(i)` at -O2 and
// warns with -Wrestrict.
std::string Cell(int i, int j) {
  std::string cell = "(";
  cell += std::to_string(i);
  cell += ", ";
  cell += std::to_string(j);
  cell += ')';
  return cell;
}

}  // namespace

::testing::AssertionResult SameNetwork(const Network& expected, const Network& actual) {
  if (expected.nodeCount != actual.nodeCount) {
    return ::testing::AssertionFailure()
           << "nodeCount " << actual.nodeCount << ", expected " << expected.nodeCount;
  }
  for (int i = 0; i < expected.nodeCount; ++i) {
    if (expected.nodeNames[i] != actual.nodeNames[i]) {
      return ::testing::AssertionFailure()
             << "name of node " << i << " is \"" << actual.nodeNames[i] << "\", expected \""
             << expected.nodeNames[i] << "\"";
    }
    for (int j = 0; j < expected.nodeCount; ++j) {
      if (expected.linkTime[i][j] != actual.linkTime[i][j]) {
        return ::testing::AssertionFailure()
               << "linkTime" << Cell(i, j) << " is " << actual.linkTime[i][j] << ", expected "
               << expected.linkTime[i][j];
      }
      if (expected.linkType[i][j] != actual.linkType[i][j]) {
        return ::testing::AssertionFailure()
               << "linkType" << Cell(i, j) << " is " << actual.linkType[i][j] << ", expected "
               << expected.linkType[i][j];
      }
    }
  }
  if (expected.typeCount != actual.typeCount) {
    return ::testing::AssertionFailure()
           << "typeCount " << actual.typeCount << ", expected " << expected.typeCount;
  }
  for (int k = 0; k < expected.typeCount; ++k) {
    if (expected.typeNames[k] != actual.typeNames[k] ||
        expected.typeSpeed[k] != actual.typeSpeed[k]) {
      return ::testing::AssertionFailure()
             << "type " << k << " is \"" << actual.typeNames[k] << "\" " << actual.typeSpeed[k]
             << ", expected \"" << expected.typeNames[k] << "\" " << expected.typeSpeed[k];
    }
  }
  return ::testing::AssertionSuccess();
}
