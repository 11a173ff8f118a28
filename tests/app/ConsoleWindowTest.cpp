// The console window: the lines of the console as standard output receives
// them, opened at start when standard output is not a terminal, shown with
// "Show Console" (Ctrl+L), read-only, newest line in view, bounded.
#include <fcntl.h>
#include <unistd.h>

#include <QScrollBar>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "WindowFixture.h"
#include "app/ConsoleWindow.h"

namespace {

// 2001-11-09 and 2001-11-12 with data; 2001-11-10 (a Saturday) without a
// line; 2001-11-12 a holiday whose line holds no number.
const std::string days = TermFile({line20011109, "200111.12   ND ND ND ND ND ND ND ND ND ND ND ND",
                                   "200111.13   1.90 1.80 1.80 2.00 2.40 2.80 3.60 4.00 4.30 ND 5.00 4.80"});

class ConsoleWindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    Open(days);
  }

  // Reads `iso` as "Read Data : " does.
  void Read(const std::string& iso) {
    SetDateTexts(FieldsOf(iso));
    form_->readDataButton->click();
  }

  // What the console stream received since the window opened, each line
  // ended by "\n".
  std::string Received() const {
    std::string text;
    for (const std::string& line : console_->Lines()) text += line + "\n";
    return text;
  }

  ConsoleWindow& Console() { return *form_->Console(); }
};

TEST_F(ConsoleWindowTest, ItsTextIsWhatStandardOutputReceived) {
  EXPECT_EQ(Console().windowTitle().toStdString(), "Console \u2014 " + caption);
  // The start's own reading of the default date, already.
  EXPECT_EQ(Console().Text(), Received());
  Read("2001-11-10");  // a Saturday: no line
  Read("2001-11-12");  // a holiday: no number
  Read("2001-11-13");
  SetDateTexts({"01", "13", "09"});
  form_->readDataButton->click();
  const std::vector<std::string> lines = console_->Lines();
  ASSERT_GE(lines.size(), 12u + 2 + 2 + 12 + 1);
  EXPECT_EQ(Console().Text(), Received());
  const std::string tail = "200111.10\nNot Found\n200111.12\nNo Data\n200111.13\n Term Rate\n    3 1.80\n";
  EXPECT_NE(Console().Text().find(tail), std::string::npos);
  EXPECT_EQ(Console().Text().substr(Console().Text().size() - 13), "Invalid Date\n");
  // The text shown follows at the next turn of the event loop.
  QApplication::processEvents();
  EXPECT_EQ(Console().lines->toPlainText().toStdString() + "\n", Received());
  EXPECT_TRUE(Console().lines->isReadOnly());
  EXPECT_TRUE(Console().lines->textInteractionFlags() & Qt::TextSelectableByKeyboard);
}

TEST_F(ConsoleWindowTest, TheNewestLineStaysInViewAndTheOldestGo) {
  Console().resize(300, 200);
  Console().show();
  const int kept = ConsoleWindow::keptConsoleLines;
  for (int i = 0; i < kept + 5; ++i) WriteConsoleLine("line " + std::to_string(i));
  QApplication::processEvents();
  const std::string text = Console().Text();
  EXPECT_EQ(text.substr(0, 7), "line 5\n");
  EXPECT_EQ(text.substr(text.size() - 11), "line " + std::to_string(kept + 4) + "\n");
  EXPECT_EQ(Console().lines->blockCount(), kept);
  EXPECT_EQ(Console().lines->toPlainText().toStdString() + "\n", text);
  const QScrollBar* bar = Console().lines->verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(ConsoleWindowTest, CtrlLShowsIt) {
  form_->show();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  EXPECT_FALSE(Console().isVisible());
  EXPECT_EQ(form_->showConsoleAction->text().toStdString(), "Show Console");
  ASSERT_TRUE(form_->plotImage->actions().contains(form_->showConsoleAction));
  QTest::keyClick(form_.get(), Qt::Key_L, Qt::ControlModifier);
  EXPECT_TRUE(Console().isVisible());
  // Beside the main window, not over it.
  EXPECT_FALSE(Console().frameGeometry().intersects(form_->frameGeometry()));
}

// Standard output of the process made `fd` while it lives.
class StandardOutputOn {
 public:
  explicit StandardOutputOn(int fd) : saved_(dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    dup2(fd, STDOUT_FILENO);
  }
  ~StandardOutputOn() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  StandardOutputOn(const StandardOutputOn&) = delete;
  StandardOutputOn& operator=(const StandardOutputOn&) = delete;

 private:
  int saved_;
};

TEST_F(ConsoleWindowTest, ItOpensAtStartWhenStandardOutputIsNoTerminal) {
  {
    const int file = open((dir_.Path() / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    const StandardOutputOn output(file);
    form_->ShowAtStart();
    close(file);
  }
  EXPECT_TRUE(form_->isVisible());
  EXPECT_TRUE(Console().isVisible());
  EXPECT_FALSE(Console().frameGeometry().intersects(form_->frameGeometry()));

  Open(days);
  {
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const int follower = open(ptsname(terminal), O_RDWR | O_NOCTTY);
    ASSERT_GE(follower, 0);
    {
      const StandardOutputOn output(follower);
      form_->ShowAtStart();
    }
    close(follower);
    close(terminal);
  }
  EXPECT_TRUE(form_->isVisible());
  EXPECT_FALSE(Console().isVisible());
}

}  // namespace
