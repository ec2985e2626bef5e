// SPDX-License-Identifier: GPL-3.0-or-later
// The whole "Go" at 1000 and 10000 rail nodes in the headless backend, over 100 random station
// pairs (fixed seed) per iteration: ShowRoute into the route planner window's route list, with
// the window's progress bar as the search's progress sink, drawn into the window's device
// context and recorded by the backend, and the wait cursor around it.
//   go/PressGo/rail/<n>     the route planner window (MainWindowProc) opened, the user's 100
//                           clicks on "Go" (wait cursor, ShowRoute, time display), the window
//                           closed; the backend forgets its draw records every iteration (and
//                           keeps their storage), so they do not pile up
//   go/ShowRoute/rail/<n>   ShowRoute alone into the window's route list, the same backend
//   go/FindRoute/rail/<n>   the search alone without a window (baseline: what drawing and
//                           listing add)
//   go/DrawBar/rail/<n>     the progress bar alone: the DrawProgress calls of 100 routes (once
//                           per pixel of the bar, as a route draws it) into the window, no search
// Counter drawCalls: progress-bar calls recorded per route.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_main.h"
#include "bench_networks.h"
#include "platform/device_context.h"
#include "platform/headless/headless_backend.h"
#include "platform/services.h"
#include "resources/main_window_template.h"
#include "resources/templates.h"
#include "route/route_search.h"
#include "ui/main_window.h"
#include "ui/program_state.h"
#include "ui/progress_bar.h"
#include "ui/route_listing.h"

namespace {

constexpr int kGoSizes[] = {1000, 10000};
constexpr int kQueries = 100;

// The network of the cases being run, and its queries.
struct Subject {
  int size = 0;
  std::unique_ptr<Network> network;
  std::vector<BenchQuery> queries;
};

Subject& SubjectFor(int size) {
  static Subject subject;
  if (subject.network && subject.size == size) return subject;
  subject.network = std::make_unique<Network>(MakeNetwork(NetworkShape::Rail, size));
  subject.size = size;
  subject.queries = RandomQueries(*subject.network, kQueries);
  return subject;
}

// The window only holds the list; it handles no message itself.
bool IgnoreMessages(Dialog&, const DialogMessage&) {
  return false;
}

void BM_PressGo(benchmark::State& state, int size) {
  Subject& subject = SubjectFor(size);
  program.currentNetwork = std::move(subject.network);
  std::string shownTime;
  size_t drawCalls = 0;
  HeadlessBackend backend;
  const ScopedBackend installed(backend);
  for (auto _ : state) {
    backend.ForgetDrawCalls();
    backend.ExpectDialog("MainWindow", [&](Dialog& window) {
      for (const BenchQuery query : subject.queries) {
        program.fromNode = query.fromNode;
        program.toNode = query.toNode;
        window.UserClick(kGoButton);
      }
      shownTime = GetDlgItemText(window, kTimeDisplay, 100);
      window.UserClose();
    });
    DialogBox(program.appInstance, kMainWindowTemplate, nullptr, MainWindowProc);
    drawCalls = backend.drawCalls().size();
  }
  program.mainWindow = nullptr;
  subject.network = std::move(program.currentNetwork);
  if (shownTime.empty()) state.SkipWithError("the window showed no time");
  state.counters["drawCalls"] = static_cast<double>(drawCalls) / kQueries;
}

void BM_ShowRoute(benchmark::State& state, int size) {
  Subject& subject = SubjectFor(size);
  Network& network = *subject.network;
  Dialog window(kMainWindowTemplate, IgnoreMessages, nullptr);
  size_t drawCalls = 0;
  HeadlessBackend backend;
  const ScopedBackend installed(backend);
  for (auto _ : state) {
    backend.ForgetDrawCalls();
    for (const BenchQuery query : subject.queries) {
      const WaitCursor wait;
      ProgressBar bar(window);
      benchmark::DoNotOptimize(
          ShowRoute(network, query.fromNode, query.toNode, window, kRouteList, bar));
    }
    drawCalls = backend.drawCalls().size();
  }
  const int listed = SendDlgItemMessage(window, kRouteList, LB_GETCOUNT);
  if (listed <= 0) state.SkipWithError("the route list stayed empty");
  state.counters["drawCalls"] = static_cast<double>(drawCalls) / kQueries;
}

void BM_FindRoute(benchmark::State& state, int size) {
  Subject& subject = SubjectFor(size);
  std::vector<int16_t> route;
  int16_t length = 0;
  for (auto _ : state) {
    for (const BenchQuery query : subject.queries) {
      FindRoute(*subject.network, query.fromNode, query.toNode, route, length);
      benchmark::DoNotOptimize(route.data());
    }
  }
}

void BM_DrawBar(benchmark::State& state, int size) {
  Dialog window(kMainWindowTemplate, IgnoreMessages, nullptr);
  const int total = size + 2;
  size_t drawCalls = 0;
  HeadlessBackend backend;
  const ScopedBackend installed(backend);
  for (auto _ : state) {
    backend.ForgetDrawCalls();
    for (int query = 0; query < kQueries; ++query) {
      std::unique_ptr<DeviceContext> dc = GetDC(&window);
      const Rect client = GetClientRect(&window);
      const auto top = static_cast<int16_t>(client.bottom - 4);
      const auto width = static_cast<int16_t>(client.right - 20);
      int32_t drawn = -1;
      for (int k = 1; k < total; ++k) {
        const int32_t x = int32_t{width} * k / total;
        if (x == drawn) continue;
        DrawProgress(*dc, k, total, 10, top, width);
        drawn = x;
      }
      ReleaseDC(&window, std::move(dc));
    }
    drawCalls = backend.drawCalls().size();
  }
  state.counters["drawCalls"] = static_cast<double>(drawCalls) / kQueries;
}

}  // namespace

int main(int argc, char** argv) {
  for (const int size : kGoSizes) {
    const std::string suffix = "/rail/" + std::to_string(size);
    benchmark::RegisterBenchmark(("go/PressGo" + suffix).c_str(), BM_PressGo, size)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("go/ShowRoute" + suffix).c_str(), BM_ShowRoute, size)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("go/FindRoute" + suffix).c_str(), BM_FindRoute, size)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("go/DrawBar" + suffix).c_str(), BM_DrawBar, size)
        ->Unit(benchmark::kMicrosecond);
  }
  return RunBenchmarks(argc, argv);
}
