// Start-up and shutdown with a headless user, the out-of-memory handler and the icon.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "network/network.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/readback.h"
#include "platform/services.h"
#include "resources/icon.h"
#include "resources/main_window_template.h"
#include "support/program_state.h"
#include "ui/app.h"
#include "ui/current_network.h"
#include "ui/main_window.h"

#if defined(__SANITIZE_ADDRESS__)
#define LINWERK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LINWERK_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() : installed_(backend) {
    ResetRememberedState();
    // Start-up makes the current network itself.
    currentNetwork.reset();
  }
  ~StartupTest() override {
    // Start-up installs the program's handler; later tests should see failed allocations as
    // the library reports them.
    std::set_new_handler(nullptr);
    currentNetwork.reset();
    mainWindow = nullptr;
  }

  void TearDown() override {
    EXPECT_EQ(backend.pendingScripts(), 0u) << "a scripted dialog never opened";
  }

  HeadlessBackend backend;

 private:
  ScopedBackend installed_;
};

std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> paragraphs;
  size_t start = 0;
  for (size_t blank = text.find("\n\n"); blank != std::string::npos;
       blank = text.find("\n\n", start)) {
    paragraphs.push_back(text.substr(start, blank - start));
    start = blank + 2;
  }
  paragraphs.push_back(text.substr(start));
  return paragraphs;
}

TEST_F(StartupTest, NoticeWithoutOwnerComesBeforeWindowOnEmptyNetwork) {
  bool windowOpened = false;
  backend.ExpectDialog("MainWindow", [&](Dialog& window) {
    windowOpened = true;
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    const auto& notice = backend.messageBoxes()[0];
    EXPECT_EQ(notice.owner, "");
    EXPECT_EQ(notice.caption, "Quorvane");
    EXPECT_EQ(notice.style, MB_OK | MB_ICONEXCLAMATION);

    ASSERT_NE(currentNetwork, nullptr);
    EXPECT_EQ(currentNetwork->nodeCount, 0);
    EXPECT_EQ(window.owner(), nullptr);
    EXPECT_EQ(mainWindow, &window);
    EXPECT_TRUE(ItemsOf(window, kStartStationList).empty());
    EXPECT_TRUE(ItemsOf(window, kDestinationStationList).empty());
    window.UserClose();
  });
  EXPECT_EQ(LinwerkMain(), 0);
  EXPECT_TRUE(windowOpened);
  EXPECT_EQ(backend.messageBoxes().size(), 1u);
}

TEST_F(StartupTest, NoticeHasThreeParagraphsAndSaysWhereTheGuideIs) {
  backend.ExpectDialog("MainWindow", [](Dialog& window) { window.UserClose(); });
  LinwerkMain();
  ASSERT_EQ(backend.messageBoxes().size(), 1u);
  const std::vector<std::string> paragraphs = Paragraphs(backend.messageBoxes()[0].text);
  ASSERT_EQ(paragraphs.size(), 3u);
  for (const std::string& paragraph : paragraphs) {
    EXPECT_FALSE(paragraph.empty());
    EXPECT_EQ(paragraph.find('\n'), std::string::npos) << paragraph;
  }
  EXPECT_NE(paragraphs[1].find("docs/user-guide.md"), std::string::npos);
  EXPECT_NE(paragraphs[1].find("/usr/share/doc/linwerk/user-guide.md"), std::string::npos);
  EXPECT_NE(paragraphs[2].find("not be distributed"), std::string::npos);
}

TEST_F(StartupTest, ShutdownDestroysWhicheverNetworkIsCurrent) {
  backend.ExpectDialog("MainWindow", [](Dialog& window) {
    // As the editor's "New network" or Open would: the first network goes, another comes.
    currentNetwork = std::make_unique<Network>();
    currentNetwork->AppendNode("Ash (Red)");
    window.UserClose();
  });
  LinwerkMain();
  EXPECT_EQ(currentNetwork, nullptr);
  EXPECT_EQ(mainWindow, nullptr) << "points at a window that no longer exists";
}

TEST_F(StartupTest, OutOfMemoryHandlerInstalledAndEndsProgram) {
  backend.ExpectDialog("MainWindow", [](Dialog& window) { window.UserClose(); });
  LinwerkMain();
  const std::new_handler handler = std::get_new_handler();
  ASSERT_EQ(handler, &OutOfMemory);
  try {
    handler();
    ADD_FAILURE() << "the handler returned";
  } catch (const FatalExit& exit) {
    EXPECT_EQ(exit.message, "AAARRGGGHHHH!!!!! Out of heap memory!");
  }
}

TEST_F(StartupTest, ImpossibleAllocationEndsProgramWithMessage) {
#ifdef LINWERK_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer ends the program itself on an impossible allocation";
#endif
  backend.ExpectDialog("MainWindow", [](Dialog& window) { window.UserClose(); });
  LinwerkMain();
  // More than any address space holds; volatile so that the allocation is really made.
  volatile size_t huge = size_t{1} << 60;
  try {
    ::operator delete(::operator new(huge));
    ADD_FAILURE() << "the allocation succeeded";
  } catch (const FatalExit&) {
    EXPECT_EQ(backend.fatalMessage(), "AAARRGGGHHHH!!!!! Out of heap memory!");
  }
}

// --- The icon ---------------------------------------------------------------------------------

TEST(Icon, XpmHoldsPaletteAndEveryPixel) {
  std::istringstream xpm(IconToXpm());
  std::string line;
  std::getline(xpm, line);
  EXPECT_EQ(line, "/* XPM */");
  std::vector<std::string> strings;
  while (std::getline(xpm, line)) {
    const size_t open = line.find('"');
    if (open == std::string::npos) continue;
    strings.push_back(line.substr(open + 1, line.rfind('"') - open - 1));
  }
  ASSERT_EQ(strings.size(), 1u + 16u + 32u);
  EXPECT_EQ(strings[0], "32 32 16 1");

  std::string keys;
  for (size_t i = 0; i < kIconPalette.size(); ++i) {
    const std::string& entry = strings[1 + i];
    ASSERT_EQ(entry.size(), 11u) << entry;
    const auto channel = [&](size_t at) { return std::stoi(entry.substr(at, 2), nullptr, 16); };
    EXPECT_EQ(entry.substr(1, 4), " c #");
    EXPECT_EQ(channel(5), kIconPalette[i].red);
    EXPECT_EQ(channel(7), kIconPalette[i].green);
    EXPECT_EQ(channel(9), kIconPalette[i].blue);
    keys += entry[0];
  }
  std::string distinct = keys;
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << keys;
  for (int y = 0; y < kIconSize; ++y) {
    const std::string& row = strings[17 + static_cast<size_t>(y)];
    ASSERT_EQ(row.size(), static_cast<size_t>(kIconSize));
    for (int x = 0; x < kIconSize; ++x) {
      const size_t index = keys.find(row[static_cast<size_t>(x)]);
      ASSERT_NE(index, std::string::npos);
      EXPECT_EQ(index, kIconPixels[static_cast<size_t>(y * kIconSize + x)]) << x << "," << y;
    }
  }
}

}  // namespace
