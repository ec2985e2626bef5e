// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "network/network.h"
#include "network/node_names.h"
#include "text/cp1252.h"
#include "text/name_compare.h"

namespace {

// Runs the name functions and the Network lookups against tables of cases: cutting a node name
// into station and type, comparing names in Windows-1252 without regard to case, finding types and
// stations, flagging the first node of a station, and converting to and from UTF-8. The lookups
// must ignore case just as the comparison does. NetworkOf gives a network of nodes alone, numbered
// in list order, and the expected indexes count on that order. The flags are read only after
// MarkFirstOfStation has run on the finished list.
Network NetworkOf(const std::vector<std::string>& names) {
  Network network;
  for (const std::string& name : names) network.AppendNode(name);
  return network;
}

// [SECTION] SplitNodeName

TEST(SplitNodeNameTest, WorkedExamples) {
  // The cut falls at the first "(" beyond index 0. The station ends one character before it, and
  // the type runs from after it to one short of the end. For "Mill(Red)" the bracket is at index
  // 4, so the station is the first 3 characters, "Mil". In "((" the bracket at 0 is passed over
  // and the one at 1 cuts, which leaves both parts empty.
  struct {
    const char* name;
    const char* station;
    const char* type;
  } cases[] = {
      {"Elm Road (Blue)", "Elm Road", "Blue"},
      {"Mill(Red)", "Mil", "Red"},  // the character before "(" is dropped whatever it is
      {"A (B) (C)", "A", "B) (C"},
      {"X(Y)", "", "Y"},
      {"Elm Road (Blue", "Elm Road", "Blu"},  // the last character is dropped whatever it is
      {"(Y) Z", "(Y) Z", ""},                 // a "(" in first place is no separator
      {"Start", "Start", ""},
      {"", "", ""},
      {"Elm Road (", "Elm Road", ""},
      {"(", "(", ""},
      {"((", "", ""},
      {"A ()", "A", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitNodeName(c.name, NamePart::Station), c.station);
    EXPECT_EQ(SplitNodeName(c.name, NamePart::Type), c.type);
    EXPECT_EQ(NodeStation(c.name), c.station) << "the view agrees with the copy";
  }
}

// [SECTION] Comparison of names

constexpr char kUpperA = '\xC4';  // Ä
constexpr char kLowerA = '\xE4';  // ä

TEST(CompareNamesTest, FoldsCaseOfAsciiAndWindows1252Letters) {
  // Capital and small letter do not lie at one fixed distance: it is 0x20 for ASCII and for À to
  // Þ, 0x10 for Š, Œ and Ž, and 0x60 for Ÿ (0x9F to 0xFF).
  struct {
    std::string a;
    std::string b;
  } equal[] = {
      {"Elm Road", "elm road"},
      {"ELM ROAD", "eLm RoAd"},
      {"", ""},
      {std::string(1, kUpperA) + "pfel", std::string(1, kLowerA) + "PFEL"},
      {"\x8A", "\x9A"},          // Š š
      {"\x8C", "\x9C"},          // Œ œ
      {"\x8E", "\x9E"},          // Ž ž
      {"\x9F", "\xFF"},          // Ÿ ÿ
      {"\xC0\xDE", "\xE0\xFE"},  // À Þ  à þ
  };
  for (const auto& c : equal) {
    SCOPED_TRACE(Cp1252ToUtf8(c.a) + " = " + Cp1252ToUtf8(c.b));
    EXPECT_EQ(CompareNames(c.a, c.b), 0);
    EXPECT_EQ(CompareNames(c.b, c.a), 0);
    EXPECT_TRUE(NamesEqual(c.a, c.b));
    EXPECT_EQ(FoldName(c.a), FoldName(c.b));
  }
}

// Ignoring case changes the order too: by plain bytes "Bridge" (0x42) would come before "ash"
// (0x61). The rows with 0xD7 and 0xDF guard the folding itself, since their partners 0xF7 and 0xFF
// lie exactly 0x20 higher and a shift of the whole block would make them equal.
TEST(CompareNamesTest, OrdersWithoutRegardToCase) {
  struct {
    std::string lower;
    std::string higher;
  } cases[] = {
      {"ash", "Bridge"},
      {"Ash", "bridge"},
      {"Ash", "Ash Road"},  // a prefix sorts first
      {"Ash", "Ash "},
      {"", "a"},
      {"Zoo", std::string(1, kLowerA)},  // accented letters after ASCII
      {"\xD7", "\xF7"},                  // × and ÷ are no letters: no folding
      {"\xDF", "\xFF"},                  // ß has no capital here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Cp1252ToUtf8(c.lower) + " < " + Cp1252ToUtf8(c.higher));
    EXPECT_LT(CompareNames(c.lower, c.higher), 0);
    EXPECT_GT(CompareNames(c.higher, c.lower), 0);
    EXPECT_FALSE(NamesEqual(c.lower, c.higher));
  }
}

// Exactly the 60 case pairs of the code page fold together: A-Z, Š Œ Ž Ÿ and À-Þ without ×.
TEST(CompareNamesTest, NoOtherBytesFoldTogether) {
  int equalPairs = 0;
  for (int a = 0; a < 256; ++a) {
    // Starting at a + 1 visits each unordered pair once and leaves out a byte against itself.
    for (int b = a + 1; b < 256; ++b) {
      const std::string sa(1, static_cast<char>(a));
      const std::string sb(1, static_cast<char>(b));
      if (NamesEqual(sa, sb)) ++equalPairs;
      EXPECT_EQ(NamesEqual(sa, sb), FoldName(sa) == FoldName(sb)) << a << " " << b;
    }
  }
  // 0xC0 to 0xDE are 31 bytes; without × at 0xD7 they give the 30.
  EXPECT_EQ(equalPairs, 26 + 4 + 30);
}

// [SECTION] FindType

TEST(FindTypeTest, ReturnsLowestEqualTypeOrMinusOne) {
  Network network;
  EXPECT_EQ(network.FindType("Red"), -1) << "no types";
  network.AppendType("Blue", 100);
  network.AppendType("RED", 100);
  // Equal to "RED" when case is ignored, so the lookups of "Red" and "red" must stop at index 1
  // and not return 2.
  network.AppendType("red", 50);
  network.AppendType("<Intersection>", 100);
  struct {
    const char* name;
    int expected;
  } cases[] = {
      {"Red", 1},    {"red", 1}, {"blue", 0}, {"<intersection>", 3},
      {"Green", -1}, {"", -1},   {"Re", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(network.FindType(c.name), c.expected);
  }
}

// [SECTION] Stations

TEST(FindStationNodeTest, ReturnsLowestNodeOfTheStation) {
  const Network network = NetworkOf({
      "Ash (Red)",
      "elm road (Blue)",
      "Elm Road (Red)",
      "Start",
      "\xD6hringen (U4)",  // Öhringen
      "X(Y)",
  });
  // The argument is a station name, so the full node name "Ash (Red)" finds nothing, while "start"
  // finds the node without brackets, whose whole name is its station.
  struct {
    std::string station;
    int expected;
  } cases[] = {
      {"Ash", 0},        {"ELM ROAD", 1},    {"Elm Road", 1},
      {"start", 3},      {"\xF6hringen", 4},  // öhringen
      {"", 5},                                // "X(Y)" has an empty station name
      {"Ash (Red)", -1}, {"Oak", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Cp1252ToUtf8(c.station));
    EXPECT_EQ(network.FindStationNode(c.station), c.expected);
  }
  EXPECT_EQ(Network().FindStationNode(""), -1) << "empty network";
}

// A node gets 1 when no node before it has an equal station name, else 0. In the interleaved row
// "oak (Blue)" is 0 because of "Oak (Red)" at index 1, and "START (X)" is 0 because of "Start" at
// index 3.
TEST(MarkFirstOfStationTest, FlagsLowestNodeOfEachStation) {
  struct {
    const char* what;
    std::vector<std::string> names;
    std::vector<int16_t> flags;
  } cases[] = {
      {"case is ignored", {"elm road (Blue)", "Elm Road (Red)"}, {1, 0}},
      {"all different", {"Ash (Red)", "Elm (Red)", "Oak (Blue)"}, {1, 1, 1}},
      {"one station, several types",
       {"Ash (Red)", "Ash (Blue)", "ASH (<Intersection>)"},
       {1, 0, 0}},
      {"interleaved",
       {"Ash (Red)", "Oak (Red)", "ash (Blue)", "Start", "oak (Blue)", "START (X)"},
       {1, 1, 0, 1, 0, 0}},
      {"accented letters fold", {"\xC4pfel (A)", "\xE4PFEL (B)"}, {1, 0}},
      {"empty network", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Network network = NetworkOf(c.names);
    network.MarkFirstOfStation();
    // Fatal on failure, because the loop below indexes the flags without a check of its own.
    ASSERT_GE(network.firstOfStation.size(), c.flags.size());
    for (size_t i = 0; i < c.flags.size(); ++i) {
      EXPECT_EQ(network.firstOfStation[i], c.flags[i]) << "node " << i;
    }
  }
}

// The flag storage grows with the network; there is no limit of 1000 nodes.
TEST(MarkFirstOfStationTest, FlagsNetworksBeyondAThousandNodes) {
  Network network;
  // The remainder makes nodes 0 to 1199 distinct and lets 1200 to 1499 repeat S0 to S299, so both
  // a new station and a repeated one occur past index 1000.
  for (int i = 0; i < 1500; ++i) {
    // Appended: GCC 12 at -O3 warns falsely (-Wrestrict) on "S" + std::to_string(...).
    network.AppendNode(std::string("S").append(std::to_string(i % 1200)).append(" (L)"));
  }
  network.MarkFirstOfStation();
  ASSERT_GE(network.firstOfStation.size(), 1500u);
  EXPECT_EQ(network.firstOfStation[1199], 1);
  EXPECT_EQ(network.firstOfStation[1200], 0);
  EXPECT_EQ(network.firstOfStation[1499], 0);
  // A recomputation after more appends describes the grown list.
  network.AppendNode("New (L)");
  network.MarkFirstOfStation();
  EXPECT_EQ(network.firstOfStation[1500], 1);
}

// [SECTION] Windows-1252 and UTF-8

TEST(Cp1252Test, ConvertsToAndFromUtf8) {
  // Each row must hold in both directions. Bytes without a character in the code page take the
  // code point of the same number, 0x81 becoming U+0081 and thus C2 81, which keeps them
  // reversible.
  struct {
    std::string cp1252;
    std::string utf8;
  } cases[] = {
      {"Elm Road", "Elm Road"},
      {"\x80", "\xE2\x82\xAC"},                                              // €
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined: Latin-1
      {"\x8A\x9F", "\xC5\xA0\xC5\xB8"},                                      // Š Ÿ
      {"\xA0\xE9\xFF", "\xC2\xA0\xC3\xA9\xC3\xBF"},                          // nbsp é ÿ
      {"Z\xFCrich", "Z\xC3\xBCrich"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
  }
}

TEST(Cp1252Test, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  // An int counter, since an unsigned char would wrap after 255 and the loop would not end.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

// One malformed or unmappable sequence gives one question mark, not one per byte: the three bytes
// of the surrogate become a single "?". A plain character that cuts a sequence short is kept, as
// the "(" after 0xC3 shows.
TEST(Cp1252Test, UnmappableAndMalformedUtf8BecomesQuestionMark) {
  struct {
    const char* why;
    std::string utf8;
    std::string cp1252;
  } cases[] = {
      {"Greek letter outside the code page", "\xCE\xA9", "?"},
      {"character beyond the basic plane", "a\xF0\x9F\x9A\x86z", "a?z"},
      {"lone continuation byte", "a\x80z", "a?z"},
      {"sequence cut by the end", "a\xC3", "a?"},
      {"sequence cut by a plain character", "\xC3(", "?("},
      {"overlong form of a slash", "\xC0\xAF", "?"},
      {"surrogate", "\xED\xA0\x80", "?"},
      {"invalid lead byte", "\xFF", "?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
  }
}

}  // namespace
