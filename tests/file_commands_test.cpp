// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/file_commands.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "files/file.h"
#include "files/network_loading.h"
#include "support/editor_fixture.h"
#include "support/gtfs_feeds.h"
#include "support/memory_limit.h"
#include "support/network_compare.h"
#include "support/network_files.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::string;

// The script of the import's worked example: two lines, Oak shared, two interchange entries.
const Bytes kScript =
    "/ changes between lines\r\nR-B\r\n120\r\nB-R\r\n90\r\n*\r\n"
    "Red\r\nR\r\nElm\r\n100\r\nOak\r\n200\r\nAsh\r\n*\r\n"
    "Blue\r\nB\r\nOak\r\n50\r\nPine\r\n*\r\n*\r\n";

// Its third line ends in a CR without LF.
const Bytes kBrokenScript = "R-B\r\n120\r\n*\rRed\r\n";

Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class FileCommandsTest : public EditorTest {
 protected:
  FileCommandsTest()
      : editor_(
            kNetworkEditTemplate, [](Dialog&, const DialogMessage&) { return false; }, nullptr) {
    current_ = std::make_unique<Network>(TwoNodeNetwork());
    reference_ = std::make_unique<Network>(TwoNodeNetwork());
  }

  void Open(const std::string& answer) {
    backend.AnswerFileDialog(answer);
    // The editor's part: only a network read replaces the one it has.
    std::unique_ptr<Network> loaded = OpenCommand(&editor_);
    if (loaded) current_ = std::move(loaded);
  }
  void Save(const std::string& answer) {
    backend.AnswerFileDialog(answer);
    SaveCommand(&editor_, network());
  }

  // The network the commands work on, as the editor holds it.
  Network& network() const { return *current_; }

  // The network the fixture starts with, unchanged.
  ::testing::AssertionResult NetworkKept() const { return SameNetwork(*reference_, network()); }

  // Exactly one message box, owned by the editor, whose text starts with `start`.
  void ExpectOneMessage(std::string_view caption, const std::string& start) {
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    const auto& box = backend.messageBoxes().front();
    EXPECT_EQ(box.owner, "NetworkEdit");
    EXPECT_EQ(box.caption, caption);
    EXPECT_EQ(box.style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(box.text.substr(0, start.size()), start) << box.text;
  }

  Dialog editor_;
  std::unique_ptr<Network> current_;
  TempDir dir;
  std::unique_ptr<Network> reference_;
};

// --- The file dialogs --------------------------------------------------------------------

TEST_F(FileCommandsTest, DialogsAreSetUpAsTheCommandsNeed) {
  backend.AnswerFileDialog(std::nullopt);
  EXPECT_EQ(OpenCommand(&editor_), nullptr);
  backend.AnswerFileDialog(std::nullopt);
  SaveCommand(&editor_, network());
  ASSERT_EQ(backend.fileDialogs().size(), 2u);
  struct {
    Backend::FileDialogKind kind;
    const char* title;
    std::vector<std::string> descriptions;
    std::vector<std::string> patterns;
    unsigned flags;
  } cases[] = {
      {Backend::FileDialogKind::Open,
       "Open Network",
       {"Network files(*.NTW)", "Script files(*.SCR)", "GTFS feeds(*.ZIP)"},
       {"*.NTW", "*.SCR", "*.ZIP"},
       OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST},
      {Backend::FileDialogKind::Save, "Save Network", {"Network files(*.NTW)"}, {"*.NTW"}, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const auto& record = backend.fileDialogs()[i];
    SCOPED_TRACE(c.title);
    EXPECT_EQ(record.kind, c.kind);
    EXPECT_EQ(record.title, c.title);
    EXPECT_EQ(record.owner, "NetworkEdit");
    EXPECT_EQ(record.filterIndex, 1);
    EXPECT_EQ(record.flags, c.flags);
    EXPECT_EQ(record.defExt, "NTW");
    EXPECT_EQ(record.initialFile, "");
    ASSERT_EQ(record.filters.size(), c.patterns.size());
    for (size_t k = 0; k < c.patterns.size(); ++k) {
      EXPECT_EQ(record.filters[k].description, c.descriptions[k]);
      EXPECT_EQ(record.filters[k].pattern, c.patterns[k]);
    }
  }
  // A cancelled Open is silent; a cancelled Save beeps and says nothing.
  EXPECT_EQ(backend.beeps(), (std::vector<unsigned>{0xFFFF}));
  EXPECT_TRUE(backend.messageBoxes().empty());
  EXPECT_TRUE(NetworkKept());
}

TEST_F(FileCommandsTest, ChosenPathsAreTakenAsChosen) {
  struct {
    std::optional<std::string> answer;
    std::string path;
  } cases[] = {
      {std::nullopt, "initial"},  // cancelled: the path stays
      {"/Maps/CITY.SCR", "/Maps/CITY.SCR"},
      {"/Maps/Net", "/Maps/Net.ntw"},  // the default extension, as the dialog adds it
      {"/Maps/v1.2/Net", "/Maps/v1.2/Net.ntw"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    for (auto choose : {ChooseOpenPath, ChooseSavePath}) {
      std::string path = "initial";
      backend.AnswerFileDialog(c.answer);
      choose(&editor_, path, "Title", OpenFilter());
      EXPECT_EQ(path, c.path);
      EXPECT_EQ(backend.fileDialogs().back().initialFile, "initial");
    }
  }
}

// A script by its last three characters, a feed by ".zip", without regard to case; anything
// else is a network file.
TEST(KindOfPath, TheEndingDecidesWithoutRegardToCase) {
  using enum FileKind;
  struct {
    const char* path;
    FileKind kind;
  } cases[] = {
      {"city.scr", Script},
      {"/MAPS/CITY.SCR", Script},
      {"x.ScR", Script},
      {"scr", Script},
      {"noscr", Script},
      {"city.ntw", NetworkFile},
      {"city.scr.ntw", NetworkFile},
      {"script", NetworkFile},
      {"cr", NetworkFile},
      {"", NetworkFile},
      {"feed.zip", Feed},
      {"/FEEDS/CITY.ZIP", Feed},
      {"city.zip.scr", Script},
      {"zip", NetworkFile},
      {"city.zipx", NetworkFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(KindOfPath(c.path), c.kind);
  }
}

// --- Open ----------------------------------------------------------------------------------

TEST_F(FileCommandsTest, OpenReadsANetworkFile) {
  auto saved = MakeNetwork({"Ash (Red)", "Elm (Red)", "Elm (Blue)"}, {"Red", "Blue"});
  SetLink(*saved, 0, 1, 100, 0);
  SetLink(*saved, 1, 2, -30, 1);
  WriteBytes(dir.File("Three.NTW"), NetworkFileBytes(*saved, dir));
  Open(dir.File("Three.NTW"));
  EXPECT_TRUE(SameNetwork(*saved, network()));
  EXPECT_TRUE(backend.messageBoxes().empty());
}

TEST_F(FileCommandsTest, OpenImportsAScriptByItsPathAsChosen) {
  // Only the upper-case name exists: a lower-cased path would name no file.
  WriteBytes(dir.File("CITY.SCR"), kScript);
  Open(dir.File("CITY.SCR"));
  EXPECT_TRUE(backend.messageBoxes().empty());
  EXPECT_EQ(network().nodeNames, (std::vector<std::string>{"Elm (Red)", "Oak (Red)", "Ash (Red)",
                                                           "Oak (Blue)", "Pine (Blue)"}));
  EXPECT_EQ(network().typeNames, (std::vector<std::string>{"Red", "Blue", "<Intersection>"}));
  EXPECT_EQ(network().linkTime[0][1], 150);
  EXPECT_EQ(network().linkTime[1][3], 120);
  EXPECT_EQ(network().linkTime[3][1], 90);
  EXPECT_EQ(network().linkType[3][1], 2);
}

// Alpha to Beta on the route Red in 2 minutes.
FeedTables TwoStopFeed() {
  return {
      {"stops.txt", "stop_id,stop_name\nA,Alpha\nB,Beta\n"},
      {"routes.txt", "route_id,route_short_name,route_type\nR,Red,1\n"},
      {"trips.txt", "route_id,service_id,trip_id\nR,S,T1\n"},
      {"stop_times.txt",
       "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
       "T1,08:00:00,08:00:00,A,1\nT1,08:02:00,08:02:00,B,2\n"},
  };
}

TEST_F(FileCommandsTest, OpenImportsAGtfsFeedUnderTheWaitCursor) {
  const FeedTables feed = TwoStopFeed();
  WriteBytes(dir.File("Feed.ZIP"), FeedZipBytes(feed));
  Open(dir.File("Feed.ZIP"));
  EXPECT_TRUE(backend.messageBoxes().empty());
  EXPECT_EQ(network().nodeNames, (std::vector<std::string>{"Alpha (Red)", "Beta (Red)"}));
  EXPECT_EQ(network().typeNames, (std::vector<std::string>{"Red", "<Intersection>"}));
  EXPECT_EQ(network().linkTime[0][1], 120);
  EXPECT_EQ(backend.cursors(), (std::vector<CursorId>{CursorId::Wait, CursorId::Arrow}));
}

// A process that may start no thread reads the feed's largest table itself.
TEST_F(FileCommandsTest, AFeedLoadsWhenNoReadingThreadCanStart) {
  const FeedTables feed = TwoStopFeed();
  // The child may run as another user, who has to read the feed.
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
  WriteBytes(dir.File("feed.zip"), FeedZipBytes(feed));
  std::filesystem::permissions(dir.File("feed.zip"), std::filesystem::perms(0644));
  const std::string failure = RunInChild([&]() -> std::string {
    if (std::string refused = LimitToOneProcess(); !refused.empty()) return "skip: " + refused;
    try {
      std::thread([] {}).join();
      return "a thread started despite the limit";
    } catch (const std::system_error&) {
    }
    Open(dir.File("feed.zip"));
    if (!backend.messageBoxes().empty()) return backend.messageBoxes().front().text;
    if (network().nodeNames != std::vector<std::string>{"Alpha (Red)", "Beta (Red)"}) {
      return "another network";
    }
    return network().linkTime[0][1] == 120 ? "" : "the ride is missing";
  });
  if (failure.starts_with("skip: ")) GTEST_SKIP() << failure.substr(6);
  EXPECT_EQ(failure, "");
}

TEST_F(FileCommandsTest, RefusedFeedsKeepTheNetworkAndNameTheTableAndLine) {
  const FeedTables broken = {
      {"stops.txt", "stop_id,stop_name\nA,Alpha\nB,\"Be\"ta\n"},
      {"routes.txt", "route_id,route_type\nR,1\n"},
      {"trips.txt", "route_id,trip_id\nR,T1\n"},
      {"stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"},
  };
  WriteBytes(dir.File("broken.zip"), FeedZipBytes(broken));
  Open(dir.File("broken.zip"));
  ExpectOneMessage("Open Network", "Cannot load " + dir.File("broken.zip") +
                                       ": stops.txt line 3: text after the closing quote");
  EXPECT_TRUE(NetworkKept());
  EXPECT_EQ(backend.cursors(), (std::vector<CursorId>{CursorId::Wait, CursorId::Arrow}));
}

// A feed the window refuses: it says what the window can do about it, and where the command line
// imports a part of it, without naming the command line's options; the network stays.
TEST_F(FileCommandsTest, RefusedFeedsSayWhatCanBeDoneAndKeepTheNetwork) {
  FeedTables buses = TwoStopFeed();
  buses["routes.txt"] = "route_id,route_short_name,route_type\nR,Red,3\nG,Green,3\n";
  const struct {
    const char* file;
    FeedTables feed;
    std::string why;
  } cases[] = {
      {"buses.zip", buses,
       "the feed gives no nodes: its 2 routes are of route_type 3. Only the rail routes of a feed "
       "are opened here; linwerk-cli gtfs can import routes of other types."},
      {"big.zip", OneTripFeed(Network::maxNodes + 1),
       "the feed gives 32766 nodes, more than a network holds (32765). linwerk-cli gtfs can "
       "import a part of it: some routes, or one day's trips."},
      {"many.zip", ManyRoutesFeed(32767),
       "routes.txt: the feed gives 32767 routes to take, more than a network holds types for "
       "(32766). linwerk-cli gtfs can import a part of it: some routes."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteBytes(dir.File(c.file), FeedZipBytes(c.feed));
    Open(dir.File(c.file));
    ExpectOneMessage("Open Network", "Cannot load " + dir.File(c.file) + ": " + c.why);
    EXPECT_TRUE(NetworkKept());
    backend = HeadlessBackend();
  }
}

TEST_F(FileCommandsTest, RefusedFilesKeepTheNetworkAndSayWhy) {
  struct {
    const char* name;
    Bytes bytes;
    std::string reason;  // what the message says after the file's name
  } cases[] = {
      {"cut.ntw", kTwoNodeFile.substr(0, 30), "byte "},
      {"negative.ntw", Bytes("\xFF\xFF\x00\x00", 4), "byte 0: "},
      {"broken.scr", kBrokenScript, "line 3: "},
      {"Broken.SCR", "R-B\r\n", "line "},  // ends before its end line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir.File(c.name), c.bytes);
    Open(dir.File(c.name));
    ExpectOneMessage("Open Network", "Cannot load " + dir.File(c.name) + ": " + c.reason);
    EXPECT_TRUE(NetworkKept());
    backend = HeadlessBackend();
  }
}

// A pipe without a writer would hold the program for ever, and a device may never end: only
// regular files are loaded.
TEST_F(FileCommandsTest, FilesThatCannotBeOpenedKeepTheNetworkAndSaySo) {
  fs::create_directory(dir.File("folder.ntw"));
  ASSERT_EQ(::mkfifo(dir.File("pipe.ntw").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir.File("zero.scr"));
  const std::string notRegular = "not a regular file (a pipe or a device)";
  struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir.File("missing.ntw"), "No such file or directory"},
      {dir.File("folder.ntw"), "Is a directory"},
      {dir.File("pipe.ntw"), notRegular},
      {dir.File("zero.scr"), notRegular},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Open(c.path);
    ExpectOneMessage("Open Network", "Cannot open " + c.path + ": " + c.reason);
    EXPECT_TRUE(NetworkKept());
    backend = HeadlessBackend();
  }
}

// --- Save ----------------------------------------------------------------------------------

TEST_F(FileCommandsTest, SaveWritesTheNetworkFileAndLoadsBack) {
  Save(dir.File("net.ntw"));
  EXPECT_TRUE(backend.beeps().empty());
  EXPECT_TRUE(backend.messageBoxes().empty());
  EXPECT_EQ(ReadBytes(dir.File("net.ntw")), NetworkFileBytes(*reference_, dir));
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"net.ntw"}));
  EXPECT_TRUE(NetworkKept());
  current_ = std::make_unique<Network>();
  Open(dir.File("net.ntw"));
  EXPECT_TRUE(NetworkKept());
}

TEST_F(FileCommandsTest, SaveWithoutExtensionGetsNtw) {
  Save(dir.File("plan"));
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"plan.ntw"}));
}

TEST_F(FileCommandsTest, SaveReplacesAnExistingFileKeepingItsPermissions) {
  const fs::path target = dir.File("net.ntw");
  WriteBytes(target, "an older and much longer file than the network needs");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Save(target.string());
  EXPECT_TRUE(backend.messageBoxes().empty());
  EXPECT_EQ(ReadBytes(target), NetworkFileBytes(*reference_, dir));
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"net.ntw"}));
}

TEST_F(FileCommandsTest, SaveThroughALinkReplacesTheFileItLeadsTo) {
  fs::create_directory(dir.File("real"));
  const fs::path real = dir.path() / "real" / "net.ntw";
  WriteBytes(real, "old");
  fs::create_symlink(real, dir.File("link.ntw"));
  Save(dir.File("link.ntw"));
  EXPECT_TRUE(fs::is_symlink(dir.File("link.ntw")));
  EXPECT_EQ(ReadBytes(real), NetworkFileBytes(*reference_, dir));
}

// Every failed save leaves the existing target and the folder as they were, keeps the network,
// beeps and says why.
class FailedSaveTest : public FileCommandsTest {
 protected:
  void ExpectFailedSave(const std::string& target, const std::string& reason) {
    EXPECT_EQ(backend.beeps(), (std::vector<unsigned>{0xFFFF}));
    ExpectOneMessage("Save Network", "Cannot save " + target + ": " + reason);
    EXPECT_TRUE(NetworkKept());
  }
};

TEST_F(FailedSaveTest, FolderThatDoesNotExist) {
  const std::string target = dir.File("missing/net.ntw");
  Save(target);
  ExpectFailedSave(target, "No such file or directory");
  EXPECT_TRUE(FolderNames(dir.path()).empty());
}

TEST_F(FailedSaveTest, FolderOfTheSystemThatTakesNoFiles) {
  const std::string target = "/proc/linwerk-save-test.ntw";
  Save(target);
  ExpectFailedSave(target, "");
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(FailedSaveTest, TargetThatIsAFolder) {
  fs::create_directory(dir.File("folder.ntw"));
  Save(dir.File("folder.ntw"));
  ExpectFailedSave(dir.File("folder.ntw"), "Is a directory");
  EXPECT_TRUE(fs::is_directory(dir.File("folder.ntw")));
}

TEST_F(FailedSaveTest, LinksInALoop) {
  fs::create_symlink("b.ntw", dir.File("a.ntw"));
  fs::create_symlink("a.ntw", dir.File("b.ntw"));
  Save(dir.File("a.ntw"));
  ExpectFailedSave(dir.File("a.ntw"), "a loop of symbolic links");
  EXPECT_EQ(fs::read_symlink(dir.File("a.ntw")), "b.ntw");
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"a.ntw", "b.ntw"}));
}

TEST_F(FailedSaveTest, ReadOnlyFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  const fs::path target = dir.File("net.ntw");
  WriteBytes(target, "old");
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  Save(target.string());
  ExpectFailedSave(target.string(), "Permission denied");
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"net.ntw"}));
}

TEST_F(FailedSaveTest, ReadOnlyFileInAWritableFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  const fs::path target = dir.File("net.ntw");
  WriteBytes(target, "old");
  fs::permissions(target, fs::perms::owner_read);
  Save(target.string());
  ExpectFailedSave(target.string(), "Permission denied");
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"net.ntw"}));
}

// A file-size limit makes the system refuse the write half-way, as a full disk does.
TEST_F(FailedSaveTest, WriteThatFailsHalfWay) {
  const fs::path target = dir.File("net.ntw");
  WriteBytes(target, "old");
  auto big = std::make_unique<Network>();
  for (int i = 0; i < 200; ++i) big->AppendNode("Station " + std::to_string(i) + " (L)");
  current_ = std::move(big);
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  auto* previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  Save(target.string());
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(backend.beeps(), (std::vector<unsigned>{0xFFFF}));
  ExpectOneMessage("Save Network", "Cannot save " + target.string() + ": File too large");
  EXPECT_EQ(network().nodeCount, 200);
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"net.ntw"}));
}

// A device is written as it is, never replaced by a file. The dialog would add ".ntw" to
// "/dev/full", so the user picks a link to the device instead.
TEST_F(FailedSaveTest, FullDevice) {
  struct stat before {};
  if (::stat("/dev/full", &before) != 0 || !S_ISCHR(before.st_mode)) {
    GTEST_SKIP() << "no /dev/full here";
  }
  fs::create_symlink("/dev/full", dir.File("full.ntw"));
  Save(dir.File("full.ntw"));
  ExpectFailedSave(dir.File("full.ntw"), "No space left on device");
  struct stat after {};
  ASSERT_EQ(::stat("/dev/full", &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  EXPECT_EQ(after.st_rdev, before.st_rdev);
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"full.ntw"}));
  EXPECT_FALSE(fs::exists("/dev/full.ntw"));
}

}  // namespace
