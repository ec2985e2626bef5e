// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A headless user for the editor dialogs: a fresh current network, the editors' remembered
// state back at its start values, and helpers to open a dialog with a script and to build small
// networks. Header only; used by the editor, file-command and session tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "network/network.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/readback.h"
#include "platform/services.h"
#include "resources/templates.h"
#include "support/network_builder.h"
#include "support/program_state.h"
#include "support/temp_dir.h"
#include "ui/edit_type.h"
#include "ui/main_window.h"
#include "ui/network_edit.h"
#include "ui/program_state.h"

// A network of the given node names and types (speed 100 each), without links.
inline std::unique_ptr<Network> MakeNetwork(const std::vector<std::string>& nodes,
                                            const std::vector<std::string>& types = {}) {
  return std::make_unique<Network>(BuildNetwork(nodes, {}, types));
}

inline void SetLink(Network& network, int from, int to, int16_t time, int16_t type = 0) {
  network.SetLinkTime(from, to, time);
  network.SetLinkType(from, to, type);
}

class EditorTest : public ::testing::Test {
 protected:
  EditorTest() : installed_(backend) { ResetRememberedState(); }
  ~EditorTest() override {
    program.currentNetwork.reset();
    program.mainWindow = nullptr;
  }

  void TearDown() override {
    EXPECT_EQ(backend.pendingScripts(), 0u) << "a scripted dialog never opened";
    EXPECT_EQ(backend.pendingFileAnswers(), 0u) << "a file dialog never opened";
    EXPECT_EQ(program.fieldsUpdating, 0) << "the editor left its write guard set";
  }

  static Network& network() { return *program.currentNetwork; }

  // Opens a dialog as the network editor (or the route planner) would and plays `script` as
  // the user inside it.
  void Run(const DialogTemplate& dialogTemplate, DialogProc procedure,
           HeadlessBackend::Script script, Dialog* owner = nullptr) {
    backend.ExpectDialog(std::string(dialogTemplate.name), std::move(script));
    DialogBox(program.appInstance, dialogTemplate, owner, procedure);
  }
  void RunEditor(HeadlessBackend::Script script) {
    Run(kNetworkEditTemplate, NetworkEditProc, std::move(script));
  }

  HeadlessBackend backend;

 private:
  ScopedBackend installed_;
};
