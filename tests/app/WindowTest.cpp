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

TEST_F(MainWindowTest, EveryControlHasItsPlaceSizeAndText) {
  Open(oneDay);
  struct Case {
    QWidget* control;
    QRect geometry;
    QString text;
  } cases[] = {
      {form_->Image1, {0, 0, 393, 505}, {}},
      {form_->Label1, {464, 40, 54, 13}, "MTBF in % "},
      {form_->Label2, {432, 296, 6, 13}, "_"},
      {form_->Label3, {480, 296, 6, 13}, "_"},
      {form_->Label4, {400, 280, 20, 13}, "year"},
      {form_->Label5, {448, 280, 29, 13}, "month"},
      {form_->Label6, {496, 280, 17, 13}, "day"},
      {form_->Button1, {400, 8, 89, 25}, "Redraw"},
      {form_->SpinEdit1, {416, 40, 41, 22}, {}},
      {form_->RadioGroup1, {408, 72, 81, 97}, " LifeTimes "},
      {form_->Edit1, {400, 296, 25, 21}, "01"},
      {form_->Edit2, {448, 296, 25, 21}, "11"},
      {form_->Edit3, {496, 296, 25, 21}, "09"},
      {form_->Button2, {400, 256, 97, 25}, "Read Data : "},
      {form_->Button3, {400, 328, 57, 25}, "Previous"},
      {form_->Button4, {464, 328, 49, 25}, "Next"},
      {form_->Button5, {432, 360, 57, 25}, "Reset"},
      {form_->Button6, {408, 176, 81, 25}, "Best Fit"},
      {form_->CheckBox1, {408, 200, 81, 17}, "Bleeding"},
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
  EXPECT_EQ(form_->SpinEdit1->value(), 30);
  EXPECT_EQ(form_->SpinEdit1->minimum(), 1);
  EXPECT_EQ(form_->SpinEdit1->maximum(), 100);
  EXPECT_EQ(form_->RadioGroup1->ItemIndex(), 1);
  const char* items[] = {"Calibrate", "Single", "Uniform ", "Linear ", "1/4 Circle"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(form_->RadioGroup1->Item(i)->text().toStdString(), items[i]);
  EXPECT_EQ(form_->RadioGroup1->Item(5), nullptr);
  EXPECT_FALSE(form_->CheckBox1->isChecked());
}

TEST_F(MainWindowTest, SpinEditRefusesTypingAndStaysInRange) {
  Open(oneDay);
  TSpinEdit* spin = form_->SpinEdit1;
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
  form_->RadioGroup1->Item(3)->click();
  EXPECT_EQ(form_->RadioGroup1->ItemIndex(), 3);
  EXPECT_FALSE(form_->RadioGroup1->Item(1)->isChecked());
}

TEST_F(MainWindowTest, TabOrderFollowsTheLayout) {
  Open(oneDay);
  QWidget* expected[] = {form_->Button1, form_->SpinEdit1, form_->RadioGroup1, form_->Edit1,
                         form_->Edit2,   form_->Edit3,     form_->Button2,     form_->Button3,
                         form_->Button4, form_->Button5,   form_->Button6,     form_->CheckBox1};
  // Walk the focus chain from Button1 and note each control the first time it
  // or one of its children comes up.
  std::vector<QWidget*> order;
  QWidget* w = form_->Button1;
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
  QObject::connect(form_->Edit2, &QLineEdit::textChanged, [&changes] { ++changes; });
  SetDateTexts({"01", "11", "09"});
  EXPECT_EQ(changes, 0);
  SetDateTexts({"01", "12", "09"});
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Fields(), (DateTexts{"01", "12", "09"}));
}

}  // namespace
