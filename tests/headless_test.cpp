#include "platform/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/headless/readback.h"
#include "platform/main_window.h"
#include "platform/services.h"
#include "support/test_dialog.h"

using namespace test_dialog;

namespace {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }

  int RunTest(Dialog* owner = nullptr) { return DialogBox({}, kTemplate, owner, RecordingProc); }

  HeadlessBackend backend;
  ScopedBackend installed{backend};
};

TEST_F(HeadlessTest, ScriptDrivesDialogAndResultComesBack) {
  backend.ExpectDialog("Test", [](Dialog& d) {
    d.UserEditText(kEdit, "120");
    d.UserClick(kCancel);
  });
  EXPECT_EQ(RunTest(), kCancel);
  EXPECT_EQ(backend.pendingScripts(), 0u);
  ASSERT_EQ(backend.closedDialogs().size(), 1u);
  EXPECT_EQ(backend.closedDialogs()[0].Control(kEdit).text, "120");
  EXPECT_EQ(backend.closedDialogs()[0].result, kCancel);
}

}  // namespace
