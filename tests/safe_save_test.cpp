// SPDX-License-Identifier: GPL-3.0-or-later
// The safe save on targets that are not plain files of the saver's own: files of another owner
// or with special permission bits, links that lead nowhere or round in a loop, and folders in
// which earlier saves were killed. The save's other guarantees are tested with the commands
// that use it (file_commands_test, cli_test).

#include "files/safe_save.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "network/network.h"
#include "support/network_files.h"
#include "support/paths.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

// The pid of a process that has ended: a child that exits at once, reaped.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

class SafeSaveTest : public ::testing::Test {
 protected:
  void Save(const std::string& path) { SafeSaveNetwork(network_, path); }
  // The bytes a save of the network gives.
  std::string Saved() { return NetworkFileBytes(network_, dir_); }

  Network network_ = TwoNodeNetwork();
  TempDir dir_;
};

// [SECTION] Owner and permissions

// Only the permission bits are copied: a file that root saves over must not come out
// set-user-id and owned by root. The owner and group stay where the saver may set them.
TEST_F(SafeSaveTest, KeepsPermissionBitsOwnerAndGroupButNoSpecialBits) {
  const bool root = ::geteuid() == 0;
  // As root the old file belongs to someone else; otherwise to the saver, who may not give a
  // file away.
  const uid_t owner = root ? 1234 : ::geteuid();
  const gid_t group = root ? 2345 : ::getegid();
  const struct {
    mode_t before;
    mode_t after;
  } cases[] = {
      {04755, 0755}, {02750, 0750}, {06711, 0711}, {01777, 0777}, {0640, 0640}, {0600, 0600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before));
    const std::string target = dir_.Write("net.ntw", "old");
    ASSERT_EQ(::chown(target.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(target.c_str(), c.before), 0);
    Save(target);
    const struct stat info = StatOf(target);
    EXPECT_EQ(info.st_mode & 07777, c.after);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_EQ(dir_.Read("net.ntw"), Saved());
  }
}

// [SECTION] Links

TEST_F(SafeSaveTest, WritesWhereLinksLeadAndNeverReplacesALink) {
  const struct {
    const char* what;
    std::vector<std::pair<const char*, const char*>> links;  // name, where it leads
    const char* saved;                                       // the file that gets the bytes
  } cases[] = {
      {"a link to a file that does not exist yet", {{"net.ntw", "real.ntw"}}, "real.ntw"},
      {"a link into a folder, relative to the link", {{"net.ntw", "sub/real.ntw"}}, "sub/real.ntw"},
      {"a chain of links",
       {{"net.ntw", "second.ntw"}, {"second.ntw", "sub/../last.ntw"}},
       "last.ntw"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir;
    fs::create_directory(dir.File("sub"));
    for (const auto& [name, to] : c.links) fs::create_symlink(to, dir.File(name));
    SafeSaveNetwork(network_, dir.File("net.ntw"));
    EXPECT_EQ(dir.Read(c.saved), Saved());
    for (const auto& [name, to] : c.links) {
      EXPECT_TRUE(fs::is_symlink(dir.File(name))) << name;
      EXPECT_EQ(fs::read_symlink(dir.File(name)), to) << name;
    }
  }
  // An absolute link, made from another folder.
  const std::string absolute = dir_.File("abs.ntw");
  fs::create_symlink(dir_.File("absolute-target.ntw"), absolute);
  Save(absolute);
  EXPECT_TRUE(fs::is_symlink(absolute));
  EXPECT_EQ(dir_.Read("absolute-target.ntw"), Saved());
}

TEST_F(SafeSaveTest, RefusesLinksThatCannotLeadToAFile) {
  const struct {
    const char* what;
    std::vector<std::pair<const char*, const char*>> links;
    int error;
    const char* message;  // a part of it
  } cases[] = {
      {"a link to itself", {{"net.ntw", "net.ntw"}}, ELOOP, "a loop of symbolic links"},
      {"two links to each other",
       {{"net.ntw", "b.ntw"}, {"b.ntw", "net.ntw"}},
       ELOOP,
       "a loop of symbolic links"},
      {"a link into a folder that does not exist",
       {{"net.ntw", "missing/net.ntw"}},
       ENOENT,
       "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir;
    for (const auto& [name, to] : c.links) fs::create_symlink(to, dir.File(name));
    const std::vector<std::string> before = FolderNames(dir.path());
    try {
      SafeSaveNetwork(network_, dir.File("net.ntw"));
      ADD_FAILURE() << "saved";
    } catch (const std::system_error& error) {
      EXPECT_EQ(error.code().value(), c.error);
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    EXPECT_EQ(FolderNames(dir.path()), before) << "a file was left or a link replaced";
    for (const auto& [name, to] : c.links) EXPECT_EQ(fs::read_symlink(dir.File(name)), to);
  }
}

// [SECTION] What killed saves left

TEST_F(SafeSaveTest, RemovesTheLeftoversOfDeadSavesOfTheSameTargetOnly) {
  const std::string dead = std::to_string(EndedProcess());
  const std::string alive = std::to_string(::getppid());
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {".net.ntw.linwerk-save-" + dead + "-a1B2c3", true},
      {".net.ntw.linwerk-save-" + dead + "-zzzzzz", true},
      {".net.ntw.linwerk-save-" + alive + "-a1B2c3", false},   // that save still runs
      {".other.ntw.linwerk-save-" + dead + "-a1B2c3", false},  // another target's
      {".linwerk-save-a1B2c3", false},                         // no pid to check
      {".net.ntw.linwerk-save-x" + dead + "-a1B2c3", false},   // not a pid
      {".net.ntw.linwerk-save--1-a1B2c3", false},
      {"net.ntw.linwerk-save-" + dead + "-a1B2c3", false},  // not hidden: the user's own
  };
  dir_.Write("net.ntw", "old");
  std::vector<std::string> kept = {"net.ntw"};
  for (const auto& c : cases) {
    dir_.Write(c.name, "left behind");
    if (!c.removed) kept.push_back(c.name);
  }
  std::sort(kept.begin(), kept.end());
  Save(dir_.File("net.ntw"));
  EXPECT_EQ(FolderNames(dir_.path()), kept);
  EXPECT_EQ(dir_.Read("net.ntw"), Saved());
}

// A temporary file of a save that runs where its pid means nothing here (another pid namespace,
// another host on a shared folder) is locked while it is written, and stays; so does what is
// not exactly a leftover of the saving user's own.
TEST_F(SafeSaveTest, LeavesLockedForeignAndLinkedLeftoversAlone) {
  const std::string leftover = ".net.ntw.linwerk-save-" + std::to_string(EndedProcess());
  dir_.Write("net.ntw", "old");
  dir_.Write("elsewhere", "someone's file");
  std::vector<std::string> kept = {"elsewhere", "net.ntw"};
  const auto keep = [&](const std::string& name, const std::string& bytes) {
    kept.push_back(name);
    return dir_.Write(name, bytes);
  };
  // A live save: its descriptor holds the lock.
  const std::string liveName = leftover + "-L1v3sv";
  const std::string live = keep(liveName, "being written");
  const int lock = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  // Names that only look like one.
  for (const char* tail : {"-a1B2c3d", "-a1B2c", "-a1B2c3.bak", "-a1B-c3"}) {
    keep(leftover + tail, "not a temporary file");
  }
  // A link by the name of a leftover: neither it nor where it leads is touched.
  kept.push_back(leftover + "-l1nk3d");
  fs::create_symlink(dir_.File("elsewhere"), dir_.File(leftover + "-l1nk3d"));
  // Another user's file, which root could remove.
  if (::geteuid() == 0) {
    const std::string foreign = keep(leftover + "-0th3rs", "another user's");
    ASSERT_EQ(::chown(foreign.c_str(), 1234, 1234), 0);
  }
  dir_.Write(leftover + "-d3adsv", "left behind");  // the one that goes
  Save(dir_.File("net.ntw"));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(FolderNames(dir_.path()), kept);
  EXPECT_EQ(dir_.Read("elsewhere"), "someone's file");
  EXPECT_EQ(dir_.Read("net.ntw"), Saved());
  // Once the save that held it has ended, its file is a leftover too.
  ::close(lock);
  Save(dir_.File("net.ntw"));
  EXPECT_FALSE(dir_.Exists(liveName));
}

// A save holds the lock on its temporary file while it writes.
TEST_F(SafeSaveTest, ASaveHoldsTheLockOnItsTemporaryFile) {
  const std::string script = dir_.Write("big.scr", LongLineScript(3000));  // 72 MB
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl(CliPath().c_str(), "linwerk-cli", "import", script.c_str(),
            dir_.File("net.ntw").c_str(), nullptr);
    ::_exit(127);
  }
  bool locked = false;
  bool seen = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!seen && std::chrono::steady_clock::now() < deadline) {
    for (const std::string& name : FolderNames(dir_.path())) {
      if (name.find(".linwerk-save-") == std::string::npos) continue;
      const int fd = ::open(dir_.File(name).c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      seen = true;
      locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
      ::close(fd);
    }
    if (::waitpid(child, nullptr, WNOHANG) == child) break;
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ASSERT_TRUE(seen) << "the save was never caught in the act";
  EXPECT_TRUE(locked);
}

// The real thing: linwerk-cli killed while it writes a large network, then a save that
// cleans up after it.
TEST_F(SafeSaveTest, ASaveAfterAKilledSaveLeavesOnlyTheTarget) {
  const std::string script = dir_.Write("big.scr", LongLineScript(3000));  // 72 MB
  const std::string target = dir_.File("net.ntw");
  bool killed = false;
  for (int attempt = 0; attempt < 5 && !killed; ++attempt) {
    dir_.Write("net.ntw", "old");
    const pid_t child = ::fork();
    if (child == 0) {
      ::execl(CliPath().c_str(), "linwerk-cli", "import", script.c_str(), target.c_str(), nullptr);
      ::_exit(127);
    }
    // Killed as soon as its temporary file is there, well before 72 MB are written.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (FolderNames(dir_.path()).size() < 3 && std::chrono::steady_clock::now() < deadline) {
      if (::waitpid(child, nullptr, WNOHANG) == child) break;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    killed = FolderNames(dir_.path()).size() == 3;
  }
  ASSERT_TRUE(killed) << "the save was never caught in the act";
  EXPECT_EQ(dir_.Read("net.ntw"), "old") << "a killed save leaves the old file";

  Save(target);
  EXPECT_EQ(FolderNames(dir_.path()), (std::vector<std::string>{"big.scr", "net.ntw"}));
  EXPECT_EQ(dir_.Read("net.ntw"), Saved());
}

}  // namespace
