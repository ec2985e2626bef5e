// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend.h"

#include <stdexcept>

namespace {

// The one backend of the process, installed at start-up or by a test.
Backend* installedBackend = nullptr;

}  // namespace

void SetBackend(Backend* backend) {
  installedBackend = backend;
}

Backend& CurrentBackend() {
  if (installedBackend == nullptr) throw std::logic_error("no dialog backend installed");
  return *installedBackend;
}

bool HasBackend() {
  return installedBackend != nullptr;
}

ScopedBackend::ScopedBackend(Backend& backend) : previous_(installedBackend) {
  installedBackend = &backend;
}

ScopedBackend::~ScopedBackend() {
  installedBackend = previous_;
}
