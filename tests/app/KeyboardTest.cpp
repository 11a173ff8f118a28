// The window's keyboard beyond its controls' own: the focus kept over a
// command, Return in a date field, Ctrl+Q; and the window's icon.
#include <QIcon>
#include <QTest>

#include "WindowFixture.h"

namespace {

using Lines = std::vector<std::string>;

std::string Day(const std::string& key) { return key + "   ND ND ND 2.00 ND ND ND ND 6.00 ND ND ND"; }
Lines Record(const std::string& key) { return {key, " Term Rate", "   12 2.00", "  120 6.00"}; }

const std::string days = TermFile(
    {Day("200111.07"), Day("200111.08"), Day("200111.09"), Day("200111.12"), Day("200111.13"), Day("200111.14")});

class KeyboardTest : public WindowFixture {
 protected:
  // Presses and releases `key` on the control that has the window's focus,
  // as the keyboard does.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = form_->focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
  }

  // Shows the window and makes it the active one, which shortcuts need.
  void Activate() {
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }
};

TEST_F(KeyboardTest, TheFocusStaysOnTheButtonSoASecondSpaceStepsAgain) {
  struct Case {
    const char* name;
    QPushButton* TermStructureWindow::*button;
    Lines console;  // after the second Space
    DateTexts fields;
  } cases[] = {
      {"Previous", &TermStructureWindow::previousButton, Record("200111.07"), {"01", "11", "07"}},
      {"Next",
       &TermStructureWindow::nextButton,
       Lines{"200111.13", " Term Rate", "   12 2.00", "  120 6.00"},
       {"01", "11", "13"}},
      {"Read Data : ", &TermStructureWindow::readDataButton, Record("200111.09"), {"01", "11", "09"}},
      {"Reset", &TermStructureWindow::resetButton, Record("200111.09"), {"01", "11", "09"}},
      {"Redraw", &TermStructureWindow::redrawButton, {}, {"01", "11", "09"}},
      {"Best Fit", &TermStructureWindow::bestFitButton, {}, {"01", "11", "09"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(days);
    Console();
    QPushButton* button = form_.get()->*c.button;
    button->setFocus();
    Press(Qt::Key_Space);
    EXPECT_EQ(form_->focusWidget(), button);
    Console();
    Press(Qt::Key_Space);
    EXPECT_EQ(form_->focusWidget(), button);
    EXPECT_EQ(Console(), c.console);
    EXPECT_EQ(Fields(), c.fields);
    EXPECT_FALSE(form_->bleedingCheck->isChecked());
    EXPECT_TRUE(Idle());
  }
}

TEST_F(KeyboardTest, TheFocusComesBackAfterAFailedCommand) {
  Open(days);
  std::filesystem::remove(dir_.Path() / "termdata.txt");
  form_->nextButton->setFocus();
  Press(Qt::Key_Space);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(form_->focusWidget(), form_->nextButton);
  EXPECT_TRUE(Idle());
}

TEST_F(KeyboardTest, ReturnInADateFieldReadsThatDate) {
  struct Case {
    const char* name;
    QLineEdit* TermStructureWindow::*field;
    DateTexts typed;
  } cases[] = {
      {"year", &TermStructureWindow::yearEdit, {"01", "11", "14"}},
      {"month", &TermStructureWindow::monthEdit, {"01", "11", "12"}},
      {"day", &TermStructureWindow::dayEdit, {"01", "11", "08"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(days);
    Console();
    QLineEdit* field = form_.get()->*c.field;
    field->setFocus();
    SetDateTexts(c.typed);
    Press(Qt::Key_Return);
    const std::string key = "20" + c.typed[0] + c.typed[1] + "." + c.typed[2];
    EXPECT_EQ(Console(), Record(key));
    EXPECT_EQ(form_->DataSet().size(), 12u);
    EXPECT_EQ(form_->focusWidget(), field);
    EXPECT_TRUE(Idle());
  }
}

TEST_F(KeyboardTest, ReturnElsewhereReadsNothing) {
  Open(days);
  Console();
  for (QWidget* control : std::initializer_list<QWidget*>{form_->mtbfSpin, form_->bleedingCheck}) {
    control->setFocus();
    Press(Qt::Key_Return);
  }
  EXPECT_TRUE(Console().empty());
}

TEST_F(KeyboardTest, ReturnWithAnInvalidDateWritesItsMessage) {
  Open(days);
  Console();
  form_->monthEdit->setFocus();
  SetDateTexts({"01", "13", "09"});
  Press(Qt::Key_Return);
  EXPECT_EQ(Console(), Lines{"Invalid Date"});
  EXPECT_TRUE(form_->DataSet().empty());
  EXPECT_TRUE(Idle());
}

TEST_F(KeyboardTest, CtrlQClosesTheWindowFromAnyControl) {
  for (int focused = 0; focused < 3; ++focused) {
    Open(days);
    Activate();
    QWidget* const controls[] = {form_->yearEdit, form_->previousButton, form_->mtbfSpin};
    controls[focused]->setFocus();
    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form_->isVisible()) << controls[focused]->metaObject()->className();
  }
}

TEST_F(KeyboardTest, QAloneDoesNotClose) {
  Open(days);
  Activate();
  form_->previousButton->setFocus();
  Press(Qt::Key_Q);
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(KeyboardTest, TheWindowShowsTheProgramsIcon) {
  Open(days);
  const QPixmap icon = form_->windowIcon().pixmap(64, 64);
  ASSERT_FALSE(icon.isNull()) << "no SVG icon engine (Debian package libqt6svg6)";
  // The icon's red curve, drawn from the SVG.
  EXPECT_EQ(icon.toImage().pixelColor(56, 15).red(), 255);
}

}  // namespace
