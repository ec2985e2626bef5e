// SPDX-License-Identifier: GPL-3.0-or-later
// The progress bar of the route planner window: its drawing, and when a search draws it.
// Sections: fixtures; DrawProgress; the bar during a search.

#include "ui/progress_bar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "network/network.h"
#include "platform/backend.h"
#include "platform/device_context.h"
#include "platform/dialog.h"
#include "platform/headless/headless_backend.h"
#include "route/route_search.h"

namespace {

// --- Fixtures ------------------------------------------------------------------------------

// Records what is drawn into a device context.
struct DrawCall {
  enum Kind { Select, Fill } kind;
  StockObject object = NULL_PEN;
  int left = 0, top = 0, right = 0, bottom = 0;

  bool operator==(const DrawCall&) const = default;
};

void PrintTo(const DrawCall& call, std::ostream* out) {
  if (call.kind == DrawCall::Select) {
    *out << "select " << static_cast<int>(call.object);
    return;
  }
  *out << "fill (" << call.left << ", " << call.top << ") to (" << call.right << ", " << call.bottom
       << ")";
}

DrawCall Selected(StockObject object) {
  return {DrawCall::Select, object};
}
DrawCall Filled(int left, int top, int right, int bottom) {
  return {DrawCall::Fill, NULL_PEN, left, top, right, bottom};
}

bool NoProc(Dialog&, const DialogMessage&) {
  return false;
}

constexpr DialogTemplate kWindowTemplate{"Window", "Window", 0, 0, 200, 100, kCaption, {}};

// A window with the given client size in the headless backend, which records what is drawn.
struct WindowFixture {
  WindowFixture(int width, int height)
      : installed(backend), window(kWindowTemplate, NoProc, nullptr) {
    backend.SetClientRect(Rect{0, 0, width, height});
  }

  // What was drawn, as selections and fills.
  std::vector<DrawCall> Calls() const {
    std::vector<DrawCall> calls;
    for (const HeadlessBackend::DrawCall& call : backend.drawCalls()) {
      EXPECT_NE(call.kind, HeadlessBackend::DrawKind::Repaint) << "the bar repaints nothing";
      if (call.kind == HeadlessBackend::DrawKind::Select) {
        calls.push_back(Selected(call.object));
      } else {
        calls.push_back(Filled(call.rect.left, call.rect.top, call.rect.right, call.rect.bottom));
      }
    }
    return calls;
  }

  HeadlessBackend backend;
  ScopedBackend installed;
  Dialog window;
};

// The two fills of one drawing of the bar in a client area `clientWidth` wide and
// `clientHeight` high, its black part ending at x.
std::vector<DrawCall> Bar(int x, int clientWidth, int clientHeight) {
  const int top = clientHeight - 4;
  return {Selected(NULL_PEN), Selected(BLACK_BRUSH), Filled(10, top, x, clientHeight),
          Selected(LTGRAY_BRUSH), Filled(x, top, clientWidth - 8, clientHeight)};
}

// Where the black part ends in each drawing of the bar.
std::vector<int> BlackEnds(const std::vector<DrawCall>& calls) {
  std::vector<int> ends;
  for (size_t i = 2; i < calls.size(); i += 5) ends.push_back(calls[i].right);
  return ends;
}

// A network of `count` nodes without links.
Network Unlinked(int count) {
  Network network;
  for (int i = 0; i < count; ++i) network.AppendNode("S" + std::to_string(i) + " (a)");
  return network;
}

// --- DrawProgress --------------------------------------------------------------------------

TEST(DrawProgress, DrawsTheBlackPartThenTheGreyRest) {
  struct {
    int32_t done, total;
    int16_t left, top, width;
    int x;
  } cases[] = {
      {1, 6, 10, 196, 280, 46},             // 280 / 6 = 46.67, truncated
      {0, 6, 10, 196, 280, 0},              // below left: the grey part covers the whole bar
      {5, 6, 10, 196, 280, 233},            // the last iteration ends short of the bar's end
      {32766, 32767, 10, 0, 32767, 32766},  // the product needs 32 bits
      {1, 6, 10, -4, -20, -3},              // no window: truncated towards zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.done << "/" << c.total << " of " << c.width);
    WindowFixture fixture(300, 200);
    DrawProgress(*fixture.backend.CreateDeviceContext(fixture.window), c.done, c.total, c.left,
                 c.top, c.width);
    const int bottom = c.top + 4;
    EXPECT_EQ(fixture.Calls(),
              (std::vector<DrawCall>{Selected(NULL_PEN), Selected(BLACK_BRUSH),
                                     Filled(c.left, c.top, c.x, bottom), Selected(LTGRAY_BRUSH),
                                     Filled(c.x, c.top, c.left + c.width + 2, bottom)}));
  }
}

// --- The bar during a search ---------------------------------------------------------------

TEST(ProgressBar, DrawsOncePerIterationOfASmallSearch) {
  // Four nodes, so six during the search: five iterations, the last ones settling nothing.
  WindowFixture fixture(300, 200);
  Network network = Unlinked(4);
  network.SetLinkTime(0, 1, 10);
  std::vector<int16_t> route;
  int16_t routeLength = 0;
  {
    ProgressBar bar(fixture.window);
    FindRoute(network, 0, 1, route, routeLength, bar);
  }
  EXPECT_EQ(routeLength, 2);
  EXPECT_EQ(fixture.backend.contextsTaken(), 1);
  EXPECT_EQ(fixture.backend.contextsReleased(), 1);

  std::vector<DrawCall> expected;
  for (int k = 1; k <= 5; ++k) {
    const std::vector<DrawCall> bar = Bar(280 * k / 6, 300, 200);
    expected.insert(expected.end(), bar.begin(), bar.end());
  }
  EXPECT_EQ(fixture.Calls(), expected);
}

TEST(ProgressBar, DrawsExactlyTheReportsWhoseBlackPartEndsAtANewPixel) {
  struct {
    int clientWidth;
    int32_t total;
  } cases[] = {
      {300, 6},       // every report a new pixel
      {30, 100},      // a bar of 10 pixels: ten reports to a pixel
      {31, 7},        // 11 pixels over 7 steps: some steps skip pixels
      {21, 3000},     // a bar of 1 pixel: only the first report and the one reaching it
      {20, 50},       // a bar of no pixels: drawn once
      {0, 9},         // no window: the bar's end moves left
      {7, 1000},      // a negative width of a few pixels
      {1300, 32767},  // the largest search
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.total << " steps in " << c.clientWidth << " pixels");
    WindowFixture fixture(c.clientWidth, 40);
    std::vector<int32_t> drawnAt, expectedAt;  // the reports that drew
    std::vector<int> expectedEnds;
    {
      ProgressBar bar(fixture.window);
      const int32_t width = c.clientWidth - 20;
      for (int32_t done = 1; done < c.total; ++done) {
        const size_t before = fixture.backend.drawCalls().size();
        bar(done, c.total);
        if (fixture.backend.drawCalls().size() != before) drawnAt.push_back(done);
        const int x = width * done / c.total;
        if (expectedEnds.empty() || expectedEnds.back() != x) {
          expectedEnds.push_back(x);
          expectedAt.push_back(done);
        }
      }
    }
    EXPECT_EQ(drawnAt, expectedAt);
    EXPECT_EQ(BlackEnds(fixture.Calls()), expectedEnds);
    EXPECT_EQ(fixture.backend.drawCalls().size(), 5 * expectedEnds.size());
    EXPECT_EQ(fixture.backend.contextsReleased(), 1);
  }
}

TEST(ProgressBar, ALongSearchDrawsAboutOncePerPixel) {
  WindowFixture fixture(300, 200);
  Network network = Unlinked(2000);
  std::vector<int16_t> route;
  int16_t routeLength = 0;
  {
    ProgressBar bar(fixture.window);
    FindRoute(network, 0, 1999, route, routeLength, bar);
  }
  // 2001 reports over a bar of 280 pixels: the black part ends at 0, 1, ... 279.
  const std::vector<int> ends = BlackEnds(fixture.Calls());
  ASSERT_EQ(ends.size(), 280u);
  EXPECT_EQ(ends.front(), 0);
  EXPECT_EQ(ends.back(), 279);
}

TEST(ProgressBar, NoSearchTakesNoDeviceContext) {
  WindowFixture fixture(300, 200);
  Network network = Unlinked(3);
  {
    ProgressBar bar(fixture.window);
    std::vector<int16_t> route;
    int16_t routeLength = 0;
    FindRoute(network, 3, 0, route, routeLength, bar);
  }
  EXPECT_EQ(fixture.backend.contextsTaken(), 0);
  EXPECT_TRUE(fixture.backend.drawCalls().empty());
}

}  // namespace
