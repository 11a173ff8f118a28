// The screen cursor of the busy state, and the message box of command errors
// with and without the tests' interceptor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/Cursor.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

namespace {

// The depth of Qt's override cursor stack, emptied as it is counted.
int PopOverrideCursors() {
  int depth = 0;
  while (QGuiApplication::overrideCursor() != nullptr) {
    QGuiApplication::restoreOverrideCursor();
    ++depth;
  }
  return depth;
}

class CursorTest : public testing::Test {
 protected:
  void TearDown() override {
    SetScreenCursor(CursorShape::Default);
    PopOverrideCursors();
  }
};

TEST_F(CursorTest, HourglassIsOneWaitCursorAndDefaultRemovesIt) {
  EXPECT_EQ(ScreenCursor(), CursorShape::Default);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  SetScreenCursor(CursorShape::Hourglass);
  EXPECT_EQ(ScreenCursor(), CursorShape::Hourglass);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

  SetScreenCursor(CursorShape::Hourglass);
  SetScreenCursor(CursorShape::Default);
  EXPECT_EQ(ScreenCursor(), CursorShape::Default);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(CursorTest, SettingTheShapeItHasLeavesOtherCursorsAlone) {
  QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
  SetScreenCursor(CursorShape::Default);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);

  SetScreenCursor(CursorShape::Hourglass);
  SetScreenCursor(CursorShape::Hourglass);
  EXPECT_EQ(PopOverrideCursors(), 2);
}

TEST(MessageBoxTest, TheInterceptorReceivesTitleAndText) {
  std::vector<std::string> seen;
  const MessageBoxInterceptor none =
      SetMessageBoxInterceptor([&seen](const std::string& title, const std::string& text) {
        seen = {title, text};
      });
  EXPECT_FALSE(none);
  ShowMessageBox("Term Structure of Interest Rates", "cannot open \"termdata.txt\": No such file or directory");
  EXPECT_EQ(seen, (std::vector<std::string>{"Term Structure of Interest Rates",
                                            "cannot open \"termdata.txt\": No such file or directory"}));

  // A second interceptor replaces the first, which comes back to the caller.
  int calls = 0;
  const MessageBoxInterceptor first =
      SetMessageBoxInterceptor([&calls](const std::string&, const std::string&) { ++calls; });
  ShowMessageBox("title", "text");
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(first);
  first("a", "b");
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(SetMessageBoxInterceptor({}));
}

TEST(MessageBoxTest, WithoutInterceptorACriticalBoxOverTheMainWindowShowsThem) {
  QWidget window;
  SetMainWindow(&window);
  QString title, text;
  QWidget* parent = nullptr;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Closes the box once it is up, reading it first.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      title = box->windowTitle();
      text = box->text();
      parent = box->parentWidget();
      icon = box->icon();
      box->accept();
    }
  });
  closer.start(5);
  ShowMessageBox("Term Structure of Interest Rates", "floating-point division by zero: precision");
  closer.stop();
  SetMainWindow(nullptr);
  EXPECT_EQ(title.toStdString(), "Term Structure of Interest Rates");
  EXPECT_EQ(text.toStdString(), "floating-point division by zero: precision");
  EXPECT_EQ(parent, &window);
  EXPECT_EQ(icon, QMessageBox::Critical);
}

}  // namespace
