// The main window's layout, controls and settings.
#include <QRadioButton>
#include <QTest>

#include "WindowFixture.h"

namespace {

const std::string oneDay = TermFile({line20011109});

class MainWindowTest : public WindowFixture {};

TEST_F(MainWindowTest, CaptionAndClientSize) {
  Open(oneDay);
  EXPECT_EQ(form_->windowTitle().toStdString(), caption);
  EXPECT_EQ(form_->size(), QSize(521, 505));
  EXPECT_EQ(form_->pos(), QPoint(312, 164));
}

// The plot image, made with the window, shows when the window does.
TEST_F(MainWindowTest, ThePlotImageShowsWithTheWindow) {
  Open(oneDay);
  form_->show();
  EXPECT_TRUE(form_->plotImage->isVisible());
}

TEST_F(MainWindowTest, EveryControlHasItsPlaceSizeAndText) {
  Open(oneDay);
  struct Case {
    QWidget* control;
    QRect geometry;
    QString text;
  } cases[] = {
      {form_->plotImage, {0, 0, 393, 505}, {}},
      {form_->mtbfLabel, {464, 40, 54, 13}, "MTBF in % "},
      {form_->yearMonthSeparator, {432, 296, 6, 13}, "_"},
      {form_->monthDaySeparator, {480, 296, 6, 13}, "_"},
      {form_->yearLabel, {400, 280, 20, 13}, "year"},
      {form_->monthLabel, {448, 280, 29, 13}, "month"},
      {form_->dayLabel, {496, 280, 17, 13}, "day"},
      {form_->redrawButton, {400, 8, 89, 25}, "Redraw"},
      {form_->mtbfSpin, {416, 40, 41, 22}, {}},
      {form_->lifeTimesGroup, {408, 72, 81, 97}, " LifeTimes "},
      {form_->yearEdit, {400, 296, 25, 21}, "01"},
      {form_->monthEdit, {448, 296, 25, 21}, "11"},
      {form_->dayEdit, {496, 296, 25, 21}, "09"},
      {form_->readDataButton, {400, 256, 97, 25}, "Read Data : "},
      {form_->previousButton, {400, 328, 57, 25}, "Previous"},
      {form_->nextButton, {464, 328, 49, 25}, "Next"},
      {form_->resetButton, {432, 360, 57, 25}, "Reset"},
      {form_->bestFitButton, {408, 176, 81, 25}, "Best Fit"},
      {form_->bleedingCheck, {408, 200, 81, 17}, "Bleeding"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.control->geometry(), c.geometry) << c.text.toStdString();
    if (c.text.isEmpty()) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(c.control)) text = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(c.control)) text = button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(c.control)) text = edit->text();
    if (auto* group = qobject_cast<QGroupBox*>(c.control)) text = group->title();
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(MainWindowTest, StartingValues) {
  Open(oneDay);
  EXPECT_EQ(form_->mtbfSpin->value(), 30);
  EXPECT_EQ(form_->mtbfSpin->minimum(), 1);
  EXPECT_EQ(form_->mtbfSpin->maximum(), 100);
  EXPECT_EQ(form_->lifeTimesGroup->ItemIndex(), 1);
  const char* items[] = {"Calibrate", "Single", "Uniform ", "Linear ", "1/4 Circle"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(form_->lifeTimesGroup->Item(i)->text().toStdString(), items[i]);
  EXPECT_EQ(form_->lifeTimesGroup->Item(5), nullptr);
  EXPECT_FALSE(form_->bleedingCheck->isChecked());
}

TEST_F(MainWindowTest, SpinEditRefusesTypingAndStaysInRange) {
  Open(oneDay);
  ArrowSpinBox* spin = form_->mtbfSpin;
  QTest::keyClicks(spin, "7");
  EXPECT_EQ(spin->value(), 30);
  QTest::keyClick(spin, Qt::Key_Up);
  EXPECT_EQ(spin->value(), 31);
  QTest::keyClick(spin, Qt::Key_Down);
  QTest::keyClick(spin, Qt::Key_Down);
  EXPECT_EQ(spin->value(), 29);
  spin->setValue(100);
  QTest::keyClick(spin, Qt::Key_Up);
  EXPECT_EQ(spin->value(), 100);
  spin->setValue(0);
  EXPECT_EQ(spin->value(), 1);
}

TEST_F(MainWindowTest, RadioGroupSelectsOneItemAtATime) {
  Open(oneDay);
  form_->lifeTimesGroup->Item(3)->click();
  EXPECT_EQ(form_->lifeTimesGroup->ItemIndex(), 3);
  EXPECT_FALSE(form_->lifeTimesGroup->Item(1)->isChecked());
}

TEST_F(MainWindowTest, TabOrderFollowsTheLayout) {
  Open(oneDay);
  QWidget* expected[] = {form_->redrawButton, form_->mtbfSpin,    form_->lifeTimesGroup, form_->yearEdit,
                         form_->monthEdit,    form_->dayEdit,     form_->readDataButton, form_->previousButton,
                         form_->nextButton,   form_->resetButton, form_->bestFitButton,  form_->bleedingCheck};
  // Walk the focus chain from redrawButton and note each control the first time it
  // or one of its children comes up.
  std::vector<QWidget*> order;
  QWidget* w = form_->redrawButton;
  for (int steps = 0; steps < 200 && order.size() < std::size(expected); ++steps, w = w->nextInFocusChain()) {
    for (QWidget* control : expected) {
      if ((w == control || control->isAncestorOf(w)) && std::find(order.begin(), order.end(), control) == order.end())
        order.push_back(control);
    }
  }
  EXPECT_EQ(order, std::vector<QWidget*>(std::begin(expected), std::end(expected)));
}

TEST_F(MainWindowTest, DateFieldsChangeEventFiresOnlyOnRealChanges) {
  Open(oneDay);
  int changes = 0;
  QObject::connect(form_->monthEdit, &QLineEdit::textChanged, [&changes] { ++changes; });
  SetDateTexts({"01", "11", "09"});
  EXPECT_EQ(changes, 0);
  SetDateTexts({"01", "12", "09"});
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Fields(), (DateTexts{"01", "12", "09"}));
}

}  // namespace
