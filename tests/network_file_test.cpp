// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/network_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "files/file.h"
#include "network/input_error.h"
#include "network/network.h"
#include "support/network_compare.h"
#include "support/network_files.h"
#include "support/random_network.h"
#include "support/temp_dir.h"

// [SECTION] Allocation watch: the largest single allocation this program makes, so that a test
// can show that a bad file does not make the reader allocate for what it merely claims.

namespace {
// High-water mark shared by the replaced operator new and the two allocation tests. It holds the
// size of the biggest single request, not a running total. A test sets it to 0 right before the
// call it measures, because everything allocated earlier in the program has already raised it.
std::atomic<size_t> largestAllocation{0};
}  // namespace

// Raises the mark, then allocates with malloc. It must stay thread-safe, since the pipe tests
// allocate on a writer thread while the reader runs.
void* operator new(size_t size) {
  size_t seen = largestAllocation.load();
  // A failed exchange reloads `seen` with the current mark, so the loop ends either when this size
  // is stored or when another thread has stored one at least as large. The mark therefore never
  // drops here.
  while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
  }
  // malloc(0) may return null, which would look like a failure, while operator new must give a
  // non-null pointer even for size 0. One byte is requested instead.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// The replacements pair malloc with free; the compiler sees only new paired with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
// The compiler may call this sized form instead of the plain one, so both have to hand the block
// back to free.
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace std::string_literals;

// [SECTION] Building file bytes

std::string Word(int value) {
  // The conversion wraps modulo 65536, so negative values come out in two's complement: -300
  // becomes 0xFED4 and is stored as D4 FE, low byte first.
  const auto w = static_cast<uint16_t>(value);
  return {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
}

// A stored string: the length word counting the NUL, the characters, the NUL.
std::string Stored(std::string_view text) {
  // The NUL is built with a count because std::string("\0") would stop at the NUL and add nothing.
  // "L" gives 02 00 4C 00.
  return Word(static_cast<int>(text.size()) + 1) + std::string(text) + std::string(1, '\0');
}

// One link cell of the matrix, four words or 8 bytes. The byte offsets expected in the bad-file
// table rest on this size.
std::string Cell(int time, int type, int reserved1 = 0, int reserved2 = 0) {
  return Word(time) + Word(type) + Word(reserved1) + Word(reserved2);
}

// Makes byte strings readable in failure messages. Each byte is followed by a space, the last one
// too, so expected texts written by hand must end in a space.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  // Reading the bytes as unsigned keeps the shift from giving a negative index for values of 0x80
  // and above.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
    out += ' ';
  }
  return out;
}

// GoogleTest builds a new fixture object for each test, so each test gets its own TempDir. Load
// and Save use different file names inside it, which lets one test chain them, as in
// Save(Load(bytes)).
class NetworkFileTest : public ::testing::Test {
 protected:
  Network Load(const std::string& bytes) {
    auto file = File::Open(dir_.Write("in.ntw", bytes), File::Mode::Read);
    // Deliberately not an InputError: a fixture that cannot be opened must not satisfy a test that
    // expects the reader to refuse the bytes.
    if (!file) throw std::runtime_error("cannot open the fixture");
    return ReadNetwork(*file);
  }

  std::string Save(const Network& network) {
    WriteNetworkFile(network, dir_.File("out.ntw"));
    return dir_.Read("out.ntw");
  }

  TempDir dir_;
};

// [SECTION] Exact bytes

TEST_F(NetworkFileTest, WorkedExampleIsSixtySixBytes) {
  ASSERT_EQ(kTwoNodeFile.size(), 66u);
  EXPECT_EQ(Hex(Save(TwoNodeNetwork())), Hex(kTwoNodeFile));

  const Network loaded = Load(kTwoNodeFile);
  EXPECT_TRUE(SameNetwork(TwoNodeNetwork(), loaded));
  EXPECT_EQ(loaded.linkTime[0][0], -1);
  EXPECT_EQ(loaded.linkTime[0][1], 120);
  EXPECT_EQ(loaded.typeNames[0], "L");
  EXPECT_EQ(loaded.typeSpeed[0], 100);
}

TEST_F(NetworkFileTest, EmptyNetworkIsFourZeroBytes) {
  EXPECT_EQ(Hex(Save(Network())), "00 00 00 00 ");
  // The `s` suffix keeps the NULs, which a plain literal converted to a string would lose. The
  // second input is a file of no bytes at all, which also loads as an empty network.
  for (const std::string& bytes : {"\0\0\0\0"s, ""s}) {
    SCOPED_TRACE(Hex(bytes));
    const Network loaded = Load(bytes);
    EXPECT_EQ(loaded.nodeCount, 0);
    EXPECT_EQ(loaded.typeCount, 0);
  }
}

// Loaded nodes have defined search storage, and nodes appended afterwards have no links.
TEST_F(NetworkFileTest, LoadedNodesStartUnsettledAtDistanceZero) {
  Network loaded = Load(kTwoNodeFile);
  // Checked with ASSERT because the lines below index element 1.
  ASSERT_GE(loaded.searchDistance.size(), 2u);
  ASSERT_GE(loaded.searchSettled.size(), 2u);
  EXPECT_EQ(loaded.searchDistance[1], 0);
  EXPECT_EQ(loaded.searchSettled[1], 0);
  loaded.AppendNode("Start");
  loaded.AppendNode("End");
  // The appended nodes get indexes 2 and 3. Row 3 and column 3 are both checked, as growing the
  // matrix has to fill new rows and also the new cells of old rows, while the loaded time of 120
  // stays put.
  EXPECT_EQ(loaded.linkTime[3][0], -1);
  EXPECT_EQ(loaded.linkTime[0][3], -1);
  EXPECT_EQ(loaded.linkTime[0][1], 120);
}

// [SECTION] What the format allows

TEST_F(NetworkFileTest, ReadsWhatTheFormatAllows) {
  const std::string longName(99, 'x');
  // Each case is a whole file that must load. In the NUL case the length word 6 covers "Ab", NUL,
  // "cd", NUL: the name ends at the first NUL, yet all 6 bytes are consumed, or the words after it
  // would be read from the wrong place. A file that stops after the last node record counts as
  // having no types.
  struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> nodes;
    int16_t time00;  // linkTime[0][0] when there are nodes
    std::vector<std::string> types;
  } cases[] = {
      {"a name of 99 characters",
       Word(1) + Cell(-1, 0) + Stored(longName) + Word(0) + Word(0) + Word(1) + Stored(longName) +
           Word(3),
       {longName},
       -1,
       {longName}},
      {"a NUL inside a string cuts the name",
       Word(1) + Cell(-1, 0) + Word(6) + "Ab\0cd\0"s + Word(0) + Word(0) + Word(1) + Word(4) +
           "T\0x\0"s + Word(1),
       {"Ab"},
       -1,
       {"T"}},
      {"a string of only the NUL is an empty name",
       Word(1) + Cell(5, 0) + Word(1) + "\0"s + Word(0) + Word(0) + Word(0),
       {""},
       5,
       {}},
      {"a switched-off link keeps its negative time",
       Word(1) + Cell(-300, 2) + Stored("A") + Word(0) + Word(0) + Word(0),
       {"A"},
       -300,
       {}},
      {"reserved words are ignored",
       Word(1) + Cell(7, 1, 0x1234, -1) + Stored("A") + Word(0xBEEF) + Word(1) + Word(0),
       {"A"},
       7,
       {}},
      {"the file ends right after the last node record",
       Word(1) + Cell(9, 0) + Stored("A") + Word(0) + Word(0),
       {"A"},
       9,
       {}},
      {"the type count 0", Word(0) + Word(0), {}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Network loaded = Load(c.bytes);
    ASSERT_EQ(loaded.nodeCount, static_cast<int16_t>(c.nodes.size()));
    for (size_t i = 0; i < c.nodes.size(); ++i) EXPECT_EQ(loaded.nodeNames[i], c.nodes[i]);
    // A network without nodes has no cell [0][0] to look at.
    if (loaded.nodeCount > 0) {
      EXPECT_EQ(loaded.linkTime[0][0], c.time00);
    }
    ASSERT_EQ(loaded.typeCount, static_cast<int16_t>(c.types.size()));
    for (size_t k = 0; k < c.types.size(); ++k) EXPECT_EQ(loaded.typeNames[k], c.types[k]);
    // Types can be added to whatever was loaded.
    loaded.AppendType("New", 100);
    EXPECT_EQ(loaded.FindType("New"), loaded.typeCount - 1);
  }
}

TEST_F(NetworkFileTest, ValuesAreTakenAsTheyStand) {
  const Network loaded = Load(Word(1) + Cell(32767, -7) + Stored("A") + Word(0) + Word(0) +
                              Word(1) + Stored("T") + Word(65535));
  // The same 16 bits are read differently by field: link times and types are signed, while a speed
  // is unsigned, so FF FF is 65535 there and not -1.
  EXPECT_EQ(loaded.linkTime[0][0], 32767);
  EXPECT_EQ(loaded.linkType[0][0], -7) << "type indexes are not checked against the types";
  EXPECT_EQ(loaded.typeSpeed[0], 65535);
}

TEST_F(NetworkFileTest, SavingAgainWritesReservedWordsAsZero) {
  // Nonzero reserved words stand in both places the format has them, in the cell and after the
  // node name. Loading drops them, so saving can only write zeros.
  const std::string withReserved = Word(1) + Cell(7, 1, 0x1234, -1) + Stored("A") + Word(0xBEEF) +
                                   Word(1) + Word(1) + Stored("T") + Word(50);
  const std::string canonical =
      Word(1) + Cell(7, 1) + Stored("A") + Word(0) + Word(0) + Word(1) + Stored("T") + Word(50);
  EXPECT_EQ(Hex(Save(Load(withReserved))), Hex(canonical));
}

// [SECTION] Bad files

TEST_F(NetworkFileTest, RefusesBadFilesNamingProblemAndOffset) {
  // The 90-character name makes the file large enough for two nodes. With a short name, a file cut
  // inside node 1 would already fail the check of node count against file size, and the later
  // errors would not be reached.
  const std::string longName(90, 'n');
  const std::string node0OfTwo =
      Cell(-1, 0) + Cell(-1, 0) + Stored(longName) + Word(0) + Word(0);  // bytes 2 to 114
  // The offset names the start of the item that could not be read, not the place where the bytes
  // run out. For the cut reserved words that is 2 (node count) + 8 (cell) + 6 (stored "Oak") = 16,
  // although the file has 18 bytes. For the second node it is 2 + 113 = 115, and its name follows
  // two cells later at 131.
  struct {
    const char* why;
    std::string bytes;
    const char* message;  // a part of the message
    const char* where;
  } bad[] = {
      {"negative node count", Word(-1) + Word(0), "negative", "byte 0"},
      {"node count beyond the limit", Word(32766) + std::string(200, '\0'), "more than the 32765",
       "byte 0"},
      {"file too short for the matrix", Word(3) + Cell(-1, 0) + Stored("A"), "too few for 3 nodes",
       "byte 0"},
      {"string length word 0", Word(1) + Cell(-1, 0) + Word(0) + std::string(6, '\0'),
       "name of node 0 has the length 0", "byte 10"},
      {"string length word above 100",
       Word(1) + Cell(-1, 0) + Word(101) + std::string(101, 'a') + Word(0) + Word(0) + Word(0),
       "name of node 0 has the length 101", "byte 10"},
      {"string without its NUL", Word(1) + Cell(-1, 0) + Word(3) + "abc"s + Word(0) + Word(0),
       "name of node 0 does not end in a NUL", "byte 10"},
      {"file ends inside a name", Word(1) + Cell(-1, 0) + Word(6) + "abcde"s,
       "ends inside the name of node 0", "byte 10"},
      {"file ends inside the reserved words", Word(1) + Cell(-1, 0) + Stored("Oak") + Word(0),
       "ends inside the record of node 0", "byte 16"},
      {"file ends inside the link cells", Word(2) + node0OfTwo + Cell(-1, 0).substr(0, 5),
       "ends inside the record of node 1", "byte 115"},
      {"file ends before the second name", Word(2) + node0OfTwo + Cell(-1, 0) + Cell(-1, 0),
       "ends inside the name of node 1", "byte 131"},
      {"negative type count", Word(0) + Word(-2), "type count -2 is negative", "byte 2"},
      {"type name length word 0", Word(0) + Word(1) + Word(0) + Word(0),
       "name of type 0 has the length 0", "byte 4"},
      {"file ends inside a type name",
       Word(0) + Word(2) + Stored("Red") + Word(1) + Word(5) + "ab"s,
       "ends inside the name of type 1", "byte 12"},
      {"file ends before a type name", Word(0) + Word(1), "ends inside the name of type 0",
       "byte 4"},
      {"node count cut in half", "\x01"s, "ends inside the node count", "byte 0"},
      {"type count cut in half", Word(1) + Cell(9, 0) + Stored("A") + Word(0) + Word(0) + "\x01"s,
       "ends inside the type count", "byte 18"},
      {"speed cut in half", Word(0) + Word(1) + Stored("Red") + "\x05"s,
       "ends inside the speed of type 0", "byte 10"},
      {"speed missing", Word(0) + Word(1) + Stored("Red"), "ends inside the speed of type 0",
       "byte 10"},
      {"bytes after the last type record", Word(0) + Word(1) + Stored("Red") + Word(100) + "junk"s,
       "goes on after the last type record", "byte 12"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.why);
    try {
      Load(c.bytes);
      // Reached only if Load returned. ADD_FAILURE does not stop the test, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted";
    } catch (const InputError& error) {
      EXPECT_NE(error.message().find(c.message), std::string::npos) << error.message();
      // The message is matched in part but the offset in full, so "byte 1" cannot pass for "byte
      // 10".
      EXPECT_EQ(error.where(), c.where);
    }
  }
}

// A file that claims the largest node count must be refused before anything is allocated for
// it: 32765 nodes would take 4 GiB of matrices.
TEST_F(NetworkFileTest, HugeNodeCountInShortFileAllocatesNothingLarge) {
  largestAllocation = 0;
  EXPECT_THROW(Load(Word(32765) + Cell(-1, 0) + Stored("A") + Word(0) + Word(0)), InputError);
  // The bound is 4 MiB, which leaves room for a read block of 1 MiB and for the test's own small
  // strings.
  EXPECT_LT(largestAllocation.load(), size_t{4} << 20);
}

// A pipe has no size to check beforehand; the reader must still allocate only in proportion to
// what arrives, and read a complete network the same way as from a file.
class PipeTest : public NetworkFileTest {
 protected:
  // Feeds the bytes to ReadNetwork through a named pipe. Opening a pipe blocks until the other end
  // is opened too, so the writing end needs its own thread. The thread uses `path` and `bytes` by
  // reference, which holds because it is joined before this method is left.
  Network LoadThroughPipe(const std::string& bytes) {
    // mkfifo fails on a path that exists, so each call within a test takes a new number.
    const std::string path = dir_.File("pipe" + std::to_string(++pipes_));
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    // A writer whose reader gave up gets an error, not a signal that ends the test.
    std::signal(SIGPIPE, SIG_IGN);
    std::thread writer([&] {
      auto out = File::Open(path, File::Mode::CreateWrite);
      if (out) out->Write(bytes.data(), bytes.size());
    });
    // Joins on every way out, including an InputError from ReadNetwork; destroying a thread that
    // is still joinable would end the program. Locals are destroyed in reverse order, so `in`,
    // declared below, closes first.
    struct Join {
      std::thread& thread;
      ~Join() { thread.join(); }
    } join{writer};
    // Closed before the join, so that a writer stuck on a full pipe gets its error and ends.
    auto in = File::Open(path, File::Mode::Read);
    if (!in) throw std::runtime_error("cannot open the pipe");
    // Shows that the input really has no known size, so the reader cannot be using the check made
    // for ordinary files.
    EXPECT_EQ(in->Size(), -1);
    return ReadNetwork(*in);
  }

  int pipes_ = 0;
};

TEST_F(PipeTest, ReadsCompleteNetworkLikeAFile) {
  const Network network = RandomNetwork(7, AwkwardNetworkOptions(40));
  const std::string bytes = Save(network);
  EXPECT_TRUE(SameNetwork(network, LoadThroughPipe(bytes)));
  EXPECT_TRUE(SameNetwork(TwoNodeNetwork(), LoadThroughPipe(kTwoNodeFile)));
}

TEST_F(PipeTest, HugeNodeCountAllocatesOnlyForWhatArrives) {
  largestAllocation = 0;
  try {
    // The 3000 zero bytes are 375 whole cells of 8 bytes, far short of the 32765 that node 0
    // needs. The first missing cell starts at 2 + 3000 = 3002, the offset expected below.
    LoadThroughPipe(Word(32765) + std::string(3000, '\0'));
    ADD_FAILURE() << "accepted";
  } catch (const InputError& error) {
    EXPECT_NE(error.message().find("ends inside the record of node 0"), std::string::npos);
    EXPECT_EQ(error.where(), "byte 3002");
  }
  EXPECT_LT(largestAllocation.load(), size_t{4} << 20);
}

// [SECTION] Round trips

TEST_F(NetworkFileTest, RandomNetworksSurviveSaveAndLoad) {
  // 60 seeds take the size through 0 to 22 and the type count through 0 to 3 in changing pairs, so
  // empty networks and networks without types are included.
  for (uint32_t seed = 0; seed < 60; ++seed) {
    RandomNetworkOptions options = AwkwardNetworkOptions(static_cast<int>(seed % 23));
    options.minTime = -32768;  // any time at all, negative ones included
    options.maxTime = 32767;
    options.typeCount = static_cast<int>(seed % 4);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Network network = RandomNetwork(seed, options);
    const std::string bytes = Save(network);
    const Network loaded = Load(bytes);
    ASSERT_TRUE(SameNetwork(network, loaded));
    // Comparing bytes as well shows that nothing is lost or altered in the file form by a second
    // pass.
    EXPECT_EQ(Save(loaded), bytes) << "saving the loaded network gives the same bytes";
  }
}

// A network larger than one 1 MiB block puts rows, names and cells across block boundaries.
TEST_F(NetworkFileTest, NetworkLargerThanABlockSurvivesSaveAndLoad) {
  // 420 nodes need 420 * 420 * 8 = 1,411,200 bytes for the cells alone, more than the 1,048,576 of
  // one block. The ASSERT below stops the test if the file ever becomes too small to cross a
  // boundary.
  RandomNetworkOptions options = AwkwardNetworkOptions(420);
  const Network network = RandomNetwork(99, options);
  const std::string bytes = Save(network);
  ASSERT_GT(bytes.size(), size_t{1} << 20);
  EXPECT_TRUE(SameNetwork(network, Load(bytes)));
}

TEST_F(NetworkFileTest, ReadErrorIsRefusedNotTakenForTheEnd) {
  // A folder opens for reading, but every read fails: that must not pass for an empty file,
  // which is an empty network.
  auto file = File::Open(dir_.path().string(), File::Mode::Read);
  ASSERT_TRUE(file.has_value());
  try {
    Network network = ReadNetwork(*file);
    ADD_FAILURE() << "a file that cannot be read was loaded as a network of " << network.nodeCount
                  << " nodes";
  } catch (const InputError& error) {
    EXPECT_NE(error.message().find("cannot read"), std::string::npos) << error.message();
  }
}

// [SECTION] Writing

TEST_F(NetworkFileTest, WriteFailureIsReported) {
  // On Linux this device opens normally and then fails each write with "no space left", which
  // gives a write error without filling a disk.
  auto file = File::Open("/dev/full", File::Mode::CreateWrite);
  if (!file) GTEST_SKIP() << "no /dev/full";
  EXPECT_THROW(WriteNetwork(TwoNodeNetwork(), *file), std::runtime_error);
  // Even a single word must report the failure from the call itself, not leave it for a later
  // write or the closing of the file.
  EXPECT_THROW(WriteWord(*file, 1), std::runtime_error);
  EXPECT_THROW(WriteString(*file, "L"), std::runtime_error);
}

TEST_F(NetworkFileTest, NameTooLongForTheFormatIsRefusedBeforeWriting) {
  Network network = TwoNodeNetwork();
  // 100 characters need the length word 101, one above the limit. The name sits in the last type
  // record, after all the nodes, so a writer that checked names only as it reached them would
  // already have written bytes by then.
  network.AppendType(std::string(100, 't'), 1);
  EXPECT_THROW(Save(network), std::runtime_error);
  EXPECT_EQ(dir_.Read("out.ntw"), "") << "nothing written";
}

// [SECTION] The primitives

TEST_F(NetworkFileTest, PrimitivesWriteWordsAndStrings) {
  {
    // The inner scope closes the file before its bytes are read back.
    auto file = File::Open(dir_.File("p"), File::Mode::CreateWrite);
    ASSERT_TRUE(file);
    WriteWord(*file, 0x1234);
    WriteWord(*file, 0xFFFF);
    WriteString(*file, "L");
    WriteString(*file, "");
  }
  // In order: 0x1234, 0xFFFF, then "L" as length 2, character and NUL, then the empty string as
  // length 1 and its NUL.
  EXPECT_EQ(Hex(dir_.Read("p")), "34 12 FF FF 02 00 4C 00 01 00 00 ");

  auto file = File::Open(dir_.File("p"), File::Mode::Read);
  ASSERT_TRUE(file);
  EXPECT_EQ(ReadWord(*file), 0x1234);
  EXPECT_EQ(ReadWord(*file), 0xFFFF);
  EXPECT_EQ(ReadString(*file), "L");
  EXPECT_EQ(ReadString(*file), "");
  // A caller of ReadWord cannot tell the end of the file from a stored 0. ReadString does make the
  // difference and throws.
  EXPECT_EQ(ReadWord(*file), 0) << "at the end a word reads as 0";
  EXPECT_THROW(ReadString(*file), InputError);
}

TEST_F(NetworkFileTest, PrimitivesReadShortAndBadInput) {
  // The case with length 101 supplies all its bytes and ends in a NUL, so only the length itself
  // can be the reason for refusal. A length word cut in half throws here, unlike a bare word.
  struct {
    const char* what;
    std::string bytes;
    const char* message;  // empty: reads fine, giving `text`
    const char* text;
  } cases[] = {
      {"cut at the first NUL", Word(4) + "ab\0\0"s, "", "ab"},
      {"length word 0", Word(0), "has the length 0", ""},
      {"length word 101", Word(101) + std::string(101, '\0'), "has the length 101", ""},
      {"no NUL at the end", Word(2) + "ab"s, "does not end in a NUL", ""},
      {"ends inside the characters", Word(5) + "ab"s, "ends inside a string", ""},
      {"ends inside the length word", "\x03"s, "ends inside a string", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto file = File::Open(dir_.Write("s", c.bytes), File::Mode::Read);
    ASSERT_TRUE(file);
    if (*c.message == '\0') {
      EXPECT_EQ(ReadString(*file), c.text);
      continue;
    }
    try {
      ReadString(*file);
      ADD_FAILURE() << "accepted";
    } catch (const InputError& error) {
      EXPECT_NE(error.message().find(c.message), std::string::npos) << error.message();
    }
  }
  auto oneByte = File::Open(dir_.Write("w", "\x07"), File::Mode::Read);
  ASSERT_TRUE(oneByte);
  // The one byte present is dropped: the result is 0, not 7.
  EXPECT_EQ(ReadWord(*oneByte), 0) << "a word cut by the end reads as 0";
}

}  // namespace
