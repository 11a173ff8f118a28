// Placing a window on the available screen area: its own place when it
// fits, else moved just far enough along each axis.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "platform/Window.h"

namespace {

// The main window's fixed place and outer size.
const QRect place(312, 164, 529, 532);

TEST(ScreenPlacement, MovesJustFarEnoughToFit) {
  struct Case {
    const char* name;
    QRect window;
    QRect available;
    QPoint expected;
  } cases[] = {
      {"fits, stays", place, {0, 0, 1280, 1024}, {312, 164}},
      {"fits exactly at the right and bottom", place, {0, 0, 841, 696}, {312, 164}},
      {"one pixel too narrow", place, {0, 0, 840, 1024}, {311, 164}},
      {"one pixel too low", place, {0, 0, 1280, 695}, {312, 163}},
      {"scale factor 2 on 1280 x 1024: 640 x 512, too low for the window", place, {0, 0, 640, 512}, {111, 0}},
      {"a panel on top and a task bar at the bottom", place, {0, 28, 1024, 700}, {312, 164}},
      {"a panel on top of a small screen", place, {0, 28, 800, 600}, {271, 96}},
      {"a task bar on the left pushes it right", place, {400, 0, 1200, 1024}, {400, 164}},
      {"a second screen to the right", place, {1280, 0, 1920, 1080}, {1280, 164}},
      {"a screen above and to the left", place, {-1024, -768, 1024, 768}, {-529, -532}},
      {"wider and higher than the area: top-left on the area's", place, {10, 20, 400, 300}, {10, 20}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitOnScreen(c.window, c.available), c.expected) << c.name;
}

TEST(ScreenPlacement, PlaceOnScreenFitsOnTheScreenThatHoldsTheCorner) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect available = screen->availableGeometry();
  EXPECT_EQ(PlaceOnScreen(place), FitOnScreen(place, available));
  const QRect tooWide(available.left() + 100, available.top(), available.width(), 50);
  EXPECT_EQ(PlaceOnScreen(tooWide), available.topLeft());
  const QRect offEveryScreen(available.right() + 5000, available.top(), 10, 10);
  EXPECT_EQ(PlaceOnScreen(offEveryScreen), QPoint(available.right() - 9, available.top()));
}

// A window placed beside the main window: wholly beside it where the screen
// has room, else where it covers least of it, clear of other windows among
// places that cover it equally.
TEST(ScreenPlacement, BesideTheMainWindowWhereTheScreenHasRoom) {
  const QSize comparison(900, 560);
  const QSize console(420, 360);
  const QRect consoleRight(841, 164, 420, 360);
  struct Case {
    const char* name;
    QRect beside;
    QSize size;
    QRect available;
    std::vector<QRect> others;
    QPoint expected;
  } cases[] = {
      {"a wide screen: on the right", place, comparison, {0, 0, 1920, 1080}, {}, {841, 164}},
      {"a wide screen, the console on the right: below",
       place,
       comparison,
       {0, 0, 1920, 1300},
       {consoleRight},
       {312, 696}},
      {"no room on the right: on the left", {1000, 164, 529, 532}, console, {0, 0, 1600, 1024}, {}, {580, 164}},
      {"no room on either side: below", place, console, {0, 0, 1000, 1100}, {}, {312, 696}},
      // 1280 x 1024: no side has room for 900 x 560; moved up onto the
      // screen below, it covers the lowest 232 rows, less than elsewhere.
      {"a narrow screen: where it covers least", place, comparison, {0, 0, 1280, 1024}, {}, {312, 464}},
      {"a screen no larger than the window: its top-left", place, QSize(1280, 1024), {0, 0, 1280, 1024}, {}, {0, 0}},
      // 1920 x 1080 with the console on the right: nowhere beside the main
      // window clear of it; below the console, moved up onto the screen, it
      // covers its lowest 4 rows.
      {"the console on the right of a 1920 x 1080 screen: below the console",
       place,
       comparison,
       {0, 0, 1920, 1080},
       {consoleRight},
       {841, 1080 - 560}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceBeside(c.beside, c.size, c.available, c.others), c.expected) << c.name;
}

}  // namespace
