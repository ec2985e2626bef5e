// SPDX-License-Identifier: GPL-3.0-or-later
// "Go" in the real route planner window on Qt (offscreen), over 100 random station pairs (fixed
// seed) per iteration, on the rail network of 1000 nodes and on the weekday subway feed:
//   qtgo/PressGo/<network>   the click on "Go" (wait cursor, ShowRoute with the progress bar
//                            drawn on the window's overlay, the time display), then the
//                            events it leaves processed, so the route list and the bar are
//                            painted: from press to painted list
//   qtgo/FindRoute/<network> the search alone without a window (baseline)
// Counter goMinusFindRoute (in the report): what the window adds per press. Counters of PressGo
// per press: listPaints and scrollBarPaints, the paint events of the route list and of its
// scroll bar; rangeChanges, how often the scroll bar's range changed.
// The benchmarks run inside the window's own modal loop, as a user's clicks do.

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_main.h"
#include "bench_networks.h"
#include "files/gtfs_import.h"
#include "platform/backend.h"
#include "platform/qt/control_widget.h"
#include "platform/qt/qt_backend.h"
#include "platform/services.h"
#include "resources/main_window_template.h"
#include "resources/templates.h"
#include "route/route_search.h"
#include "ui/main_window.h"
#include "ui/program_state.h"

namespace {

constexpr int kQueries = 100;

struct Subject {
  std::string name;
  std::unique_ptr<Network> network;
  std::vector<BenchQuery> queries;
};

std::vector<Subject>& Subjects() {
  static std::vector<Subject> subjects;
  return subjects;
}

Subject MakeSubject(const std::string& name, Network network) {
  Subject subject{name, std::make_unique<Network>(std::move(network)), {}};
  subject.queries = RandomQueries(*subject.network, kQueries);
  return subject;
}

// The route planner window while the benchmarks run in its modal loop.
QWidget* shownPlanner = nullptr;

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(QObject* watched) { watched->installEventFilter(this); }
  int64_t count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

void BM_PressGo(benchmark::State& state, Subject* subject) {
  auto* go = shownPlanner->findChild<QAbstractButton*>(ControlObjectName(kGoButton),
                                                       Qt::FindDirectChildrenOnly);
  if (go == nullptr) {
    state.SkipWithError("the window has no Go button");
    return;
  }
  auto* list = shownPlanner->findChild<QListWidget*>(ControlObjectName(kRouteList),
                                                     Qt::FindDirectChildrenOnly);
  PaintCounter listPaints(list->viewport());
  PaintCounter barPaints(list->verticalScrollBar());
  int64_t rangeChanges = 0;
  const QMetaObject::Connection ranges = QObject::connect(
      list->verticalScrollBar(), &QScrollBar::rangeChanged, [&rangeChanges] { ++rangeChanges; });
  program.currentNetwork = std::move(subject->network);
  for (auto _ : state) {
    for (const BenchQuery query : subject->queries) {
      program.fromNode = query.fromNode;
      program.toNode = query.toNode;
      go->click();
      QCoreApplication::processEvents();
    }
  }
  QObject::disconnect(ranges);
  const double presses = static_cast<double>(state.iterations()) * kQueries;
  state.counters["listPaints"] = static_cast<double>(listPaints.count) / presses;
  state.counters["scrollBarPaints"] = static_cast<double>(barPaints.count) / presses;
  state.counters["rangeChanges"] = static_cast<double>(rangeChanges) / presses;
  subject->network = std::move(program.currentNetwork);
  program.currentNetwork = std::make_unique<Network>();
}

void BM_FindRoute(benchmark::State& state, Subject* subject) {
  std::vector<int16_t> route;
  int16_t length = 0;
  for (auto _ : state) {
    for (const BenchQuery query : subject->queries) {
      FindRoute(*subject->network, query.fromNode, query.toNode, route, length);
      benchmark::DoNotOptimize(route.data());
    }
  }
}

// Runs `action` once the modal window is open and on screen.
void WhenPlannerOpens(std::function<void(QWidget*)> action) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, action = std::move(action)] {
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr || window->windowHandle() == nullptr ||
        !window->windowHandle()->isExposed()) {
      return;
    }
    poll->stop();
    poll->deleteLater();
    action(window);
  });
  poll->start();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QtBackend backend;
  const ScopedBackend installed(backend);

  Subjects().push_back(MakeSubject("rail/1000", MakeNetwork(NetworkShape::Rail, 1000)));
  Subjects().push_back(MakeSubject(
      "subway",
      ImportGtfs(PROJECT_SOURCE_DIR "/tests/data/gtfs/mta-subway-weekday.zip", GtfsOptions{})
          .network));
  for (Subject& subject : Subjects()) {
    benchmark::RegisterBenchmark(("qtgo/PressGo/" + subject.name).c_str(), BM_PressGo, &subject)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("qtgo/FindRoute/" + subject.name).c_str(), BM_FindRoute, &subject)
        ->Unit(benchmark::kMillisecond);
  }
  program.currentNetwork = std::make_unique<Network>();
  int status = 0;
  WhenPlannerOpens([&](QWidget* window) {
    shownPlanner = window;
    status = RunBenchmarks(argc, argv);
    window->close();
  });
  DialogBox(program.appInstance, kMainWindowTemplate, nullptr, MainWindowProc);
  program.currentNetwork.reset();
  return status;
}
