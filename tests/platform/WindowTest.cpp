// The main window's helpers: the immediate repaint of UpdateWindow and the
// plot font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QWidget>
#include <memory>

#include "platform/Window.h"

namespace {

// Counts its paints, to see when a repaint happens.
class CountingWidget : public QWidget {
 public:
  explicit CountingWidget(QWidget* parent = nullptr) : QWidget(parent) {}
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

class PlatformWindowTest : public testing::Test {
 protected:
  void TearDown() override { SetMainWindow(nullptr); }
};

TEST_F(PlatformWindowTest, UpdateWindowPaintsTheWindowAndItsChildrenAtOnce) {
  CountingWidget window;
  window.resize(40, 30);
  auto* child = new CountingWidget(&window);
  child->setGeometry(5, 5, 10, 10);
  window.show();
  QApplication::processEvents();
  SetMainWindow(&window);
  EXPECT_EQ(MainWindow(), &window);

  const int windowPaints = window.paints;
  const int childPaints = child->paints;
  child->update();
  UpdateWindow();
  EXPECT_EQ(window.paints, windowPaints + 1);
  EXPECT_EQ(child->paints, childPaints + 1);
}

TEST_F(PlatformWindowTest, WithoutAMainWindowUpdateWindowDoesNothing) {
  EXPECT_EQ(MainWindow(), nullptr);
  UpdateWindow();
  auto window = std::make_unique<CountingWidget>();
  SetMainWindow(window.get());
  window.reset();
  EXPECT_EQ(MainWindow(), nullptr);
  UpdateWindow();
}

TEST_F(PlatformWindowTest, ThePlotFontIsDejaVuSansLoadedOnce) {
  const char* family = PlotFontFamily();
  EXPECT_STREQ(family, "DejaVu Sans");
  EXPECT_EQ(PlotFontFamily(), family);
}

}  // namespace
