// The whole "Go" at 1000 nodes in the headless backend: ShowRoute into the route planner
// window's route list, with the window's progress bar as the search's progress sink, drawn into
// the window's device context and recorded by the backend, and the wait cursor around it.
//   go/PressGo/rail/1000     the route planner window (MainWindowProc) opened, the user's
//                            click on "Go" (wait cursor, ShowRoute, time display), the window
//                            closed; a fresh backend each time, so its records do not pile up
//   go/ShowRoute/rail/1000   ShowRoute alone into the window's route list, fresh backend too
//   go/FindRoute/rail/1000   the search alone without a window (baseline: what drawing and
//                            listing add)

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_main.h"
#include "bench_networks.h"
#include "platform/headless/headless_backend.h"
#include "platform/services.h"
#include "resources/main_window_template.h"
#include "resources/templates.h"
#include "route/route_search.h"
#include "ui/app.h"
#include "ui/current_network.h"
#include "ui/main_window.h"
#include "ui/progress_bar.h"
#include "ui/route_listing.h"

namespace {

constexpr int kGoSize = 1000;

// The window only holds the list; it handles no message itself.
bool IgnoreMessages(Dialog&, const DialogMessage&) {
  return false;
}

void BM_PressGo(benchmark::State& state) {
  currentNetwork = std::make_unique<Network>(MakeNetwork(NetworkShape::Rail, kGoSize));
  const BenchQuery query = FarQuery(*currentNetwork);
  fromNode = query.fromNode;
  toNode = query.toNode;
  std::string shownTime;
  size_t drawCalls = 0;
  for (auto _ : state) {
    HeadlessBackend backend;
    const ScopedBackend installed(backend);
    backend.ExpectDialog("MainWindow", [&shownTime](Dialog& window) {
      window.UserClick(kGoButton);
      shownTime = GetDlgItemText(window, kTimeDisplay, 100);
      window.UserClose();
    });
    DialogBox(appInstance, kMainWindowTemplate, nullptr, MainWindowProc);
    drawCalls = backend.drawCalls().size();
  }
  mainWindow = nullptr;
  currentNetwork.reset();
  if (shownTime.empty()) state.SkipWithError("the window showed no time");
  state.counters["drawCalls"] = static_cast<double>(drawCalls);
}

void BM_ShowRoute(benchmark::State& state) {
  Network network = MakeNetwork(NetworkShape::Rail, kGoSize);
  const BenchQuery query = FarQuery(network);
  Dialog window(kMainWindowTemplate, IgnoreMessages, nullptr);
  size_t drawCalls = 0;
  for (auto _ : state) {
    HeadlessBackend backend;
    const ScopedBackend installed(backend);
    const Cursor previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    ProgressBar bar(window);
    benchmark::DoNotOptimize(
        ShowRoute(network, query.fromNode, query.toNode, window, kRouteList, bar));
    SetCursor(previous);
    drawCalls = backend.drawCalls().size();
  }
  const int listed = SendDlgItemMessage(window, kRouteList, LB_GETCOUNT);
  if (listed <= 0) state.SkipWithError("the route list stayed empty");
  state.counters["listed"] = listed;
  state.counters["drawCalls"] = static_cast<double>(drawCalls);
}

void BM_FindRoute(benchmark::State& state) {
  Network network = MakeNetwork(NetworkShape::Rail, kGoSize);
  const BenchQuery query = FarQuery(network);
  std::vector<int16_t> route;
  int16_t length = 0;
  for (auto _ : state) {
    FindRoute(network, query.fromNode, query.toNode, route, length);
    benchmark::DoNotOptimize(route.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string suffix = "/rail/" + std::to_string(kGoSize);
  benchmark::RegisterBenchmark(("go/PressGo" + suffix).c_str(), BM_PressGo)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(("go/ShowRoute" + suffix).c_str(), BM_ShowRoute)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(("go/FindRoute" + suffix).c_str(), BM_FindRoute)
      ->Unit(benchmark::kMicrosecond);
  return RunBenchmarks(argc, argv);
}
