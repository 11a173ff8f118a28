// The comparison window: days added from the main window ("Add to
// Comparison", Ctrl+D), its list, its views drawn as `termfit curves` draws
// them, the status line at the pointer, the figure saved, its data copied
// and its size kept.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <filesystem>
#include <functional>
#include <optional>

#include "CurvesCommand.h"
#include "FitCommand.h"
#include "WindowFixture.h"
#include "app/ComparisonWindow.h"
#include "calendar/Date.h"
#include "platform/Errors.h"
#include "platform/FileDialog.h"
#include "platform/NumberDialog.h"
#include "platform/NumberText.h"
#include "platform/Window.h"

namespace {

// A data line of 2001-11-DD: the rates of line20011109 raised by `step`
// tenths of a percent, the longest terms by twice that.
std::string DayLine(int dd, int step) {
  const double rates[] = {1.92, 1.83, 1.82, 2.02, 2.45, 2.86, 3.62, 4.09, 4.34};
  std::string line = "200111." + TwoDigits(dd) + "  ";
  for (std::size_t i = 0; i < std::size(rates); ++i)
    line += " " + QString::number(rates[i] + 0.1 * step * (i % 3 == 0 ? 1 : -1), 'f', 2).toStdString();
  line += " ND " + QString::number(5.05 + 0.2 * step, 'f', 2).toStdString() + " " +
          QString::number(4.88 + 0.2 * step, 'f', 2).toStdString();
  return line;
}

// Thirteen days with data, 2001-11-01 to 2001-11-13 (2001-11-09 that of
// line20011109), and 2001-11-20 without.
std::string Days() {
  std::vector<std::string> lines;
  for (int dd = 1; dd <= 13; ++dd) lines.push_back(DayLine(dd, dd - 9));
  lines.push_back("200111.20   ND ND ND ND ND ND ND ND ND ND ND ND");
  return TermFile(lines);
}

// The bytes of a picture file without the time a PDF says it was made (to
// the second, so two files written a moment apart may differ there).
std::string Timeless(std::string bytes) {
  const std::size_t at = bytes.find("/CreationDate (");
  if (at != std::string::npos) bytes.erase(at, bytes.find(')', at) - at);
  return bytes;
}

class ComparisonTest : public WindowFixture {
 protected:
  static void SetUpTestSuite() {
    // The window's size and place are kept in a folder of the test's own.
    static TempWorkDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings.Path()));
    QSettings("termstructure", "termstructure").clear();
  }

  void SetUp() override {
    WindowFixture::SetUp();
    SetSaveFileNameInterceptor([this](const std::string& title, const std::string& suggested) {
      asked_.push_back(title + ": " + suggested);
      return answer_;
    });
    SetWholeNumberInterceptor([this](const std::string& title, const std::string& label, int value) {
      askedNumbers_.push_back(title + ": " + label + " " + std::to_string(value));
      return dpiAnswer_(value);
    });
    Open(Days());
    Console();
  }
  void TearDown() override {
    SetSaveFileNameInterceptor({});
    SetWholeNumberInterceptor({});
    WindowFixture::TearDown();
  }

  // Reads the day `iso` in the main window and adds it with "Add to
  // Comparison".
  void Add(const std::string& iso) {
    SetDateTexts(FieldsOf(iso));
    form_->readDataButton->click();
    form_->addToComparisonAction->trigger();
  }

  ComparisonWindow& Comparison() { return *form_->Comparison(); }

  // The comparison at a figure of `width` x `height` pixels.
  void SizeFigure(int width, int height) {
    ComparisonWindow& window = Comparison();
    window.resize(window.size() + QSize(width, height) - window.figure->size());
    ASSERT_EQ(window.figure->size(), QSize(width, height));
  }

  // `termfit curves` of `days` with `more` arguments writing `out`.
  void Curves(const std::vector<std::string>& days, std::vector<std::string> more, const std::string& out) {
    std::vector<std::string> args = {"--out", out, "--force"};
    for (const std::string& day : days) args.insert(args.end(), {"--date", day});
    args.insert(args.end(), more.begin(), more.end());
    const CommandOutcome curves = RunCommand(curvesCommand, args);
    ASSERT_EQ(curves.status, 0) << curves.err;
  }

  std::string answer_;
  std::vector<std::string> asked_;
  // The resolution dialog's answer to the value it offers (that value by
  // default; nothing for Cancel), and what it was asked.
  std::function<std::optional<int>(int offered)> dpiAnswer_ = [](int offered) { return offered; };
  std::vector<std::string> askedNumbers_;
};

const std::vector<std::string> three = {"2001-11-02", "2001-11-07", "2001-11-12"};

// A view of the comparison and the arguments of `termfit curves` for it.
struct ViewCase {
  const char* name;
  CurvesView view;
  std::vector<std::string> args;
};

const ViewCase viewCases[] = {
    {"points joined", {}, {}},
    {"nelson-siegel", {CurveModel::NelsonSiegel}, {"--model", "nelson-siegel"}},
    {"svensson", {CurveModel::Svensson}, {"--model", "svensson"}},
    {"zero", {std::nullopt, CurveConstraints::Economic, CurveSeries::zero}, {"--show", "zero"}},
    {"svensson zero",
     {CurveModel::Svensson, CurveConstraints::Economic, CurveSeries::zero},
     {"--model", "svensson", "--show", "zero"}},
    {"nelson-siegel forward",
     {CurveModel::NelsonSiegel, CurveConstraints::Economic, CurveSeries::forward},
     {"--model", "nelson-siegel", "--show", "forward"}},
    {"discount", {std::nullopt, CurveConstraints::Economic, CurveSeries::discount}, {"--show", "discount"}},
    {"change", {std::nullopt, CurveConstraints::Economic, CurveSeries::par, true}, {"--show", "change"}},
    {"svensson change",
     {CurveModel::Svensson, CurveConstraints::Economic, CurveSeries::par, true},
     {"--model", "svensson", "--show", "change"}},
};

// The boxes list the models and the curves in the order of their tables,
// each entry carrying its value: choosing one sets the view.
TEST_F(ComparisonTest, TheBoxesListTheModelsAndTheCurvesAndChooseThem) {
  Add(three[0]);
  const auto texts = [](const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
  };
  EXPECT_EQ(texts(Comparison().modelBox), QStringList({"Points joined", "Nelson\u2013Siegel", "Svensson"}));
  EXPECT_EQ(texts(Comparison().showBox), QStringList({"Par yields", "Zero-coupon yields", "Forward rates",
                                                      "Discount factors", "Change from the first day"}));
  Comparison().modelBox->setCurrentIndex(2);
  Comparison().showBox->setCurrentIndex(3);
  EXPECT_EQ(Comparison().View().model, CurveModel::Svensson);
  EXPECT_EQ(Comparison().View().show, CurveSeries::discount);
  // A curve the figure does not draw leaves the box as it was.
  Comparison().SetView({CurveModel::NelsonSiegel, CurveConstraints::Economic, CurveSeries::forward1y});
  EXPECT_EQ(Comparison().modelBox->currentIndex(), 1);
  EXPECT_EQ(Comparison().showBox->currentIndex(), 3);
  Comparison().showBox->setCurrentIndex(4);
  EXPECT_TRUE(Comparison().View().change);
  EXPECT_EQ(Comparison().View().show, CurveSeries::par);
  Comparison().SetView({});
  EXPECT_EQ(Comparison().modelBox->currentIndex(), 0);
  EXPECT_EQ(Comparison().showBox->currentIndex(), 0);
  EXPECT_FALSE(Comparison().View().change);
}

TEST_F(ComparisonTest, EachViewIsThePictureOfTermfitCurves) {
  for (const std::string& day : three) Add(day);
  SizeFigure(640, 400);
  for (const ViewCase& one : viewCases) {
    SCOPED_TRACE(one.name);
    Comparison().SetView(one.view);
    std::vector<std::string> args = one.args;
    args.insert(args.end(), {"--size", "640x400"});
    Curves(three, args, "curves.png");
    const QImage drawn(QString::fromStdString((dir_.Path() / "curves.png").string()));
    EXPECT_EQ(Comparison().figure->Picture(), drawn.convertToFormat(QImage::Format_RGB32));
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ComparisonTest, SavedFiguresAreTheFilesOfTermfitCurves) {
  for (const std::string& day : three) Add(day);
  SizeFigure(560, 380);
  Comparison().SetView(viewCases[4].view);
  for (const char* format : {"png", "svg", "pdf"}) {
    SCOPED_TRACE(format);
    const std::string saved = std::string("saved.") + format;
    const std::string written = std::string("curves.") + format;
    Comparison().SaveFigureTo(saved);
    Curves(three, {"--model", "svensson", "--show", "zero", "--size", "560x380"}, written);
    EXPECT_TRUE(Timeless(ReadFile(dir_.Path() / saved)) == Timeless(ReadFile(dir_.Path() / written)));
  }
  // Ctrl+S asks for the file, PNG by default.
  answer_ = "asked.png";
  Comparison().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Comparison()));
  QTest::keyClick(&Comparison(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(asked_, std::vector<std::string>{"Save Figure: curves-svensson-zero-2001-11-02-2001-11-07-2001-11-12.png"});
  EXPECT_TRUE(ReadFile(dir_.Path() / "asked.png") == ReadFile(dir_.Path() / "saved.png"));
  EXPECT_THROW(Comparison().SaveFigureTo("figure.txt"), IoError);
}

TEST_F(ComparisonTest, DaysAreAddedRemovedAndCleared) {
  EXPECT_EQ(form_->Comparison(), nullptr);
  for (const std::string& day : three) Add(day);
  ASSERT_NE(form_->Comparison(), nullptr);
  EXPECT_TRUE(Comparison().isVisible());
  EXPECT_EQ(Comparison().windowTitle().toStdString(), "Comparison \u2014 " + caption);
  EXPECT_EQ(Comparison().Days(), three);
  ASSERT_EQ(Comparison().dayList->count(), 3);
  EXPECT_EQ(Comparison().dayList->item(1)->text().toStdString(), "2001-11-07");
  EXPECT_FALSE(Comparison().dayList->item(1)->icon().isNull());

  // The same day again is refused; closed, the window opens again.
  Comparison().close();
  Add("2001-11-07");
  EXPECT_TRUE(Comparison().isVisible());
  EXPECT_EQ(Comparison().Days(), three);
  EXPECT_EQ(Comparison().statusLine->text().toStdString(), "2001-11-07 is in the comparison already");

  // Delete removes the current day, the list's context menu too.
  Comparison().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Comparison()));
  Comparison().dayList->setFocus();
  Comparison().dayList->setCurrentRow(0);
  QTest::keyClick(Comparison().dayList, Qt::Key_Delete);
  EXPECT_EQ(Comparison().Days(), (std::vector<std::string>{"2001-11-07", "2001-11-12"}));
  ASSERT_EQ(Comparison().dayList->actions().size(), 2);
  EXPECT_EQ(Comparison().dayList->actions()[0]->text().toStdString(), "Remove");
  Comparison().dayList->setCurrentRow(1);
  Comparison().dayList->actions()[0]->trigger();
  EXPECT_EQ(Comparison().Days(), std::vector<std::string>{"2001-11-07"});
  Add("2001-11-13");
  Comparison().clearButton->click();
  EXPECT_TRUE(Comparison().Days().empty());
  EXPECT_EQ(Comparison().dayList->count(), 0);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ComparisonTest, TheThirteenthDayIsRefused) {
  for (int dd = 1; dd <= 12; ++dd) Add("2001-11-" + TwoDigits(dd));
  EXPECT_EQ(Comparison().Days().size(), 12u);
  Add("2001-11-13");
  EXPECT_EQ(Comparison().Days().size(), 12u);
  EXPECT_EQ(Comparison().statusLine->text().toStdString(),
            "The comparison shows at most 12 days: remove one to add 2001-11-13");
}

TEST_F(ComparisonTest, ADayWithoutDataAddsNothingAndTheConsoleSaysWhy) {
  SetDateTexts(FieldsOf("2001-11-20"));
  form_->readDataButton->click();
  const std::vector<std::string> read = Console();
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read.front(), "200111.20");
  form_->addToComparisonAction->trigger();
  // The read's own lines again, and no comparison.
  EXPECT_EQ(Console(), read);
  EXPECT_EQ(form_->Comparison(), nullptr);
  // A day not in the file: its "Not Found".
  SetDateTexts(FieldsOf("2001-11-21"));
  form_->addToComparisonAction->trigger();
  EXPECT_EQ(Console(), (std::vector<std::string>{"200111.21", "Not Found"}));
  EXPECT_EQ(form_->Comparison(), nullptr);
}

TEST_F(ComparisonTest, CtrlDAddsTheDayShown) {
  form_->show();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  SetDateTexts(FieldsOf("2001-11-05"));
  form_->readDataButton->click();
  form_->yearEdit->setFocus();
  QTest::keyClick(form_.get(), Qt::Key_D, Qt::ControlModifier);
  ASSERT_NE(form_->Comparison(), nullptr);
  EXPECT_EQ(Comparison().Days(), std::vector<std::string>{"2001-11-05"});
  // The fields changed but not read: the day shown is still the one added.
  SetDateTexts(FieldsOf("2001-11-06"));
  form_->addToComparisonAction->trigger();
  EXPECT_EQ(Comparison().statusLine->text().toStdString(), "2001-11-05 is in the comparison already");
}

TEST_F(ComparisonTest, TheStatusLineNamesTheNearestPointAndTheCurveAtThePointer) {
  Add("2001-11-09");
  Add("2001-11-12");
  SizeFigure(800, 500);
  const ChartLayout& layout = Comparison().figure->Layout();
  // Beside the 10-year point of 2001-11-12 (the second day's), a few pixels
  // to the right: the term of the pointer is 10 years and a little.
  const QPointF point = layout.ExactAt(10, Comparison().figure->Chart().series[1].points[8].y);
  const QPoint at(static_cast<int>(point.x()) + 3, static_cast<int>(point.y()));
  const double years = 30.0 * (at.x() - layout.left) / (layout.right - layout.left);
  const std::string term = QString::number(years, 'f', 2).toStdString();
  struct Case {
    const char* name;
    CurvesView view;
    std::string status;
  };
  const Case cases[] = {
      {"joined", {}, "2001-11-12, 10 years: 4.04 %   \u2014   joined at " + term + " years: "},
      {"svensson zero",
       {CurveModel::Svensson, CurveConstraints::Economic, CurveSeries::zero},
       "2001-11-09, 10 years: "},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    QTest::mouseMove(Comparison().figure, QPoint(1, 1));
    Comparison().SetView(one.view);
    QTest::mouseMove(Comparison().figure, at);
    const std::string status = Comparison().statusLine->text().toStdString();
    EXPECT_EQ(status, Comparison().StatusAt(at));
    EXPECT_EQ(status.substr(0, one.status.size()), one.status);
  }
  // The joining line between 10 and 20 years.
  Comparison().SetView({});
  const double rate10 = 4.04, rate20 = 5.65;
  const double joined = rate10 + (rate20 - rate10) * (years - 10) / 10;
  EXPECT_EQ(Comparison().StatusAt(at), "2001-11-12, 10 years: 4.04 %   \u2014   joined at " + term +
                                           " years: " + QString::number(joined, 'f', 2).toStdString() + " %");
  EXPECT_EQ(Comparison().StatusAt(QPoint(2, 2)), "");
}

// From the keyboard: Tab reaches every control and the figure, whose arrow
// keys step from point to point and say where, as the pointer there would.
TEST_F(ComparisonTest, TheKeyboardReachesTheControlsAndThePoints) {
  Add("2001-11-09");
  Add("2001-11-12");
  ComparisonWindow& window = Comparison();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.dayList->setFocus();
  std::vector<QWidget*> reached = {QApplication::focusWidget()};
  for (int i = 0; i < 7; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    reached.push_back(QApplication::focusWidget());
  }
  EXPECT_EQ(reached, (std::vector<QWidget*>{window.dayList, window.removeButton, window.clearButton, window.modelBox,
                                            window.showBox, window.saveButton, window.copyButton, window.figure}));
  // The first point of the first day, then each next one: the curve at the
  // point's own term, which the joined points pass through.
  const std::string oneMonth = "2001-11-09, 1 month: 1.92 %   \u2014   joined at 0.08 years: 1.92 %";
  EXPECT_EQ(window.statusLine->text().toStdString(), oneMonth);
  struct Point {
    const char* status;
  };
  const Point points[] = {
      {"2001-11-09, 3 months: 1.83 %   \u2014   joined at 0.25 years: 1.83 %"},
      {"2001-11-09, 6 months: 1.82 %   \u2014   joined at 0.50 years: 1.82 %"},
      {"2001-11-09, 1 year: 2.02 %   \u2014   joined at 1.00 years: 2.02 %"},
      {"2001-11-09, 2 years: 2.45 %   \u2014   joined at 2.00 years: 2.45 %"},
      {"2001-11-09, 3 years: 2.86 %   \u2014   joined at 3.00 years: 2.86 %"},
      {"2001-11-09, 5 years: 3.62 %   \u2014   joined at 5.00 years: 3.62 %"},
      {"2001-11-09, 7 years: 4.09 %   \u2014   joined at 7.00 years: 4.09 %"},
      {"2001-11-09, 10 years: 4.34 %   \u2014   joined at 10.00 years: 4.34 %"},
      {"2001-11-09, 20 years: 5.05 %   \u2014   joined at 20.00 years: 5.05 %"},
      {"2001-11-09, 30 years: 4.88 %   \u2014   joined at 30.00 years: 4.88 %"},
      {"2001-11-09, 30 years: 4.88 %   \u2014   joined at 30.00 years: 4.88 %"},  // the last stays
  };
  for (const Point& point : points) {
    QTest::keyClick(window.figure, Qt::Key_Right);
    EXPECT_EQ(window.statusLine->text().toStdString(), point.status);
  }
  QTest::keyClick(window.figure, Qt::Key_Down);
  EXPECT_EQ(window.statusLine->text().toStdString(),
            "2001-11-12, 30 years: 5.48 %   \u2014   joined at 30.00 years: 5.48 %");
  // In a model's view, the model's curve at the point's term.
  window.SetView({CurveModel::Svensson, CurveConstraints::Economic, CurveSeries::zero});
  window.figure->setFocus();
  QTest::keyClick(window.figure, Qt::Key_Left);
  const std::string status = window.statusLine->text().toStdString();
  EXPECT_EQ(status, window.StatusAtPoint(1, 9));
  EXPECT_EQ(status.substr(0, 24), "2001-11-12, 20 years: 5.");
  EXPECT_NE(status.find("   Svensson zero at 20.00 years: 5."), std::string::npos) << status;
}

// The pixel of a point is on the point's term, though the point stands a
// fraction of a pixel off it: at the shortest and longest terms too, the
// status line gives the curve's value there, at any size.
TEST_F(ComparisonTest, ThePixelOfEveryPointHasTheCurveValue) {
  Add("2001-11-09");
  for (int width = 400; width <= 700; width += 23) {
    SizeFigure(width, 360);
    const ChartLayout& layout = Comparison().figure->Layout();
    for (const ChartPoint& point : Comparison().figure->Chart().series[0].points) {
      const QPointF at = layout.At(point.x, point.y);
      const std::string status = Comparison().StatusAt(QPoint(static_cast<int>(at.x()), static_cast<int>(at.y())));
      ASSERT_GT(status.size(), 2u);
      EXPECT_EQ(status.substr(status.size() - 2), " %") << width << ": " << status;
    }
  }
}

// The terms in years of the days of Days(): 1 month, then those of the file.
const double dayTerms[] = {1.0 / 12, 0.25, 0.5, 1, 2, 3, 5, 7, 10, 20, 30};

// Copy Data gives what the view shows, rates with 4 decimals: the rates of
// the points joined, written out here.
TEST_F(ComparisonTest, CopyDataGivesTheRatesOfThePointsJoined) {
  Add("2001-11-09");
  Add("2001-11-07");
  // Ctrl+C anywhere in the window, the list of days too.
  Comparison().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Comparison()));
  Comparison().dayList->setFocus();
  QGuiApplication::clipboard()->setText("before");
  QTest::keyClick(Comparison().dayList, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            "Date\tTerm in years\tYield in % (points joined)\n"
            "2001-11-07\t0.0833333333333333\t1.7200\n2001-11-07\t0.25\t2.0300\n2001-11-07\t0.5\t2.0200\n"
            "2001-11-07\t1\t1.8200\n2001-11-07\t2\t2.6500\n2001-11-07\t3\t3.0600\n2001-11-07\t5\t3.4200\n"
            "2001-11-07\t7\t4.2900\n2001-11-07\t10\t4.5400\n2001-11-07\t20\t4.6500\n2001-11-07\t30\t4.4800\n"
            "2001-11-09\t0.0833333333333333\t1.9200\n2001-11-09\t0.25\t1.8300\n2001-11-09\t0.5\t1.8200\n"
            "2001-11-09\t1\t2.0200\n2001-11-09\t2\t2.4500\n2001-11-09\t3\t2.8600\n2001-11-09\t5\t3.6200\n"
            "2001-11-09\t7\t4.0900\n2001-11-09\t10\t4.3400\n2001-11-09\t20\t5.0500\n2001-11-09\t30\t4.8800\n");
}

// In the views of a day's discount function and of a model, the values at
// the file's terms are those `termfit fit --series` gives for the day, with
// 4 decimals (6 for discount factors), under a header naming the view.
TEST_F(ComparisonTest, CopyDataGivesTheValuesOfTheViewShown) {
  const std::vector<std::string> days = {"2001-11-07", "2001-11-09"};
  for (const std::string& day : days) Add(day);
  struct Case {
    CurvesView view;
    const char* model;   // of termfit fit
    const char* series;  // of termfit fit --series
    int decimals;
    std::string heading;
  };
  const Case cases[] = {
      {{std::nullopt, CurveConstraints::Economic, CurveSeries::zero},
       "none",
       "zero",
       4,
       "Zero-coupon yield in %, continuously compounded (bootstrapped from the observed yields)"},
      {{std::nullopt, CurveConstraints::Economic, CurveSeries::discount},
       "none",
       "discount",
       6,
       "Discount factor (bootstrapped from the observed yields)"},
      {{CurveModel::Svensson, CurveConstraints::Economic, CurveSeries::discount},
       "svensson",
       "discount",
       6,
       "Discount factor (Svensson fit)"},
      {{CurveModel::NelsonSiegel, CurveConstraints::Economic, CurveSeries::forward},
       "nelson-siegel",
       "forward",
       4,
       "Forward rate in %, continuously compounded (Nelson\u2013Siegel fit)"},
  };
  std::string at;
  for (const double term : dayTerms) at += (at.empty() ? "" : ",") + SeventeenDigits(term);
  for (const Case& one : cases) {
    SCOPED_TRACE(one.heading);
    const CommandOutcome fit =
        RunCommand(fitCommand, {"--model", one.model, "--series", one.series, "--at", at, "2001-11-07", "2001-11-09"});
    ASSERT_EQ(fit.status, 0) << fit.err;
    const QStringList rows = QString::fromStdString(fit.out).trimmed().split('\n');
    ASSERT_EQ(rows.size(), 3);
    const QStringList header = rows[0].split(',');
    std::string expected = "Date\tTerm in years\t" + one.heading + "\n";
    for (std::size_t d = 0; d < days.size(); ++d) {
      const QStringList values = rows[static_cast<qsizetype>(d) + 1].split(',');
      // The series' columns, the last ones, in the order of the terms.
      qsizetype index = header.size() - static_cast<qsizetype>(std::size(dayTerms));
      ASSERT_TRUE(header[index].startsWith(one.series + QString("_0.08333")));
      for (const double term : dayTerms) {
        expected += days[d] + "\t" + FifteenDigits(term) + "\t" +
                    QString::number(values[index++].toDouble(), 'f', one.decimals).toStdString() + "\n";
      }
    }
    Comparison().SetView(one.view);
    EXPECT_EQ(Comparison().DataText(), expected);
  }
  // A model's par view: the model's yields at the terms, near the points.
  Comparison().SetView({CurveModel::NelsonSiegel});
  const QStringList lines = QString::fromStdString(Comparison().DataText()).trimmed().split('\n');
  ASSERT_EQ(lines.size(), 23);
  EXPECT_EQ(lines[0].toStdString(), "Date\tTerm in years\tYield in % (Nelson\u2013Siegel fit)");
  EXPECT_EQ(lines[9].toStdString().substr(0, 14), "2001-11-07\t10\t");
  EXPECT_NEAR(lines[9].split('\t')[2].toDouble(), 4.54, 0.3);
  EXPECT_EQ(lines[9].split('\t')[2].split('.')[1].size(), 4);
}

// The change view: each later day's yields less the first day's in basis
// points, at the terms they share; 2001-11-09 against 2001-11-07 moved by
// +0.20 at the 1-month, 1-year and 5-year terms, by +0.40 at 20 and 30 years
// and by -0.20 at the others (DayLine).
TEST_F(ComparisonTest, TheChangeViewGivesTheChangeFromTheFirstDayInBasisPoints) {
  Add("2001-11-09");
  Comparison().SetView({std::nullopt, CurveConstraints::Economic, CurveSeries::par, true});
  EXPECT_EQ(Comparison().showBox->currentText().toStdString(), "Change from the first day");
  // One day: nothing to draw, copy or save yet.
  EXPECT_TRUE(Comparison().figure->Chart().series.empty());
  EXPECT_EQ(Comparison().DataText(), "");
  Comparison().OnSaveFigure();
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(Comparison().statusLine->text().toStdString(),
            "No change to save: the change from the first day needs a second day");
  Add("2001-11-07");
  const std::string joined = Comparison().DataText();
  EXPECT_EQ(joined,
            "Date\tTerm in years\tChange from 2001-11-07 in bp (points joined)\n"
            "2001-11-09\t0.0833333333333333\t20.00\n2001-11-09\t0.25\t-20.00\n2001-11-09\t0.5\t-20.00\n"
            "2001-11-09\t1\t20.00\n2001-11-09\t2\t-20.00\n2001-11-09\t3\t-20.00\n2001-11-09\t5\t20.00\n"
            "2001-11-09\t7\t-20.00\n2001-11-09\t10\t-20.00\n2001-11-09\t20\t40.00\n2001-11-09\t30\t40.00\n");
  EXPECT_EQ(Comparison().StatusAtPoint(0, 8),
            "2001-11-09, 10 years: -20.0 bp   \u2014   joined change at 10.00 years: -20.0 bp");
  const ChartSpec& chart = Comparison().figure->Chart();
  EXPECT_TRUE(chart.zeroLine);
  EXPECT_EQ(chart.title, "Yield curve changes from 2001-11-07");
  // With a model: the change of the two fits, the difference of their par
  // yields at each term (those of the par view, to 4 decimals in %).
  Comparison().SetView({CurveModel::NelsonSiegel});
  const QStringList par = QString::fromStdString(Comparison().DataText()).trimmed().split('\n');
  Comparison().SetView({CurveModel::NelsonSiegel, CurveConstraints::Economic, CurveSeries::par, true});
  const QStringList change = QString::fromStdString(Comparison().DataText()).trimmed().split('\n');
  ASSERT_EQ(par.size(), 23);
  ASSERT_EQ(change.size(), 12);
  EXPECT_EQ(change[0].toStdString(), "Date\tTerm in years\tChange from 2001-11-07 in bp (Nelson\u2013Siegel fit)");
  for (int i = 1; i <= 11; ++i) {
    const double before = par[i].split('\t')[2].toDouble();
    const double after = par[i + 11].split('\t')[2].toDouble();
    EXPECT_NEAR(change[i].split('\t')[2].toDouble(), (after - before) * 100, 0.011) << i;
  }
}

// Save Figure without a day says why in the status line; the name it offers
// names the model, the view and the days.
TEST_F(ComparisonTest, SaveFigureSaysWhyWithoutADayAndOffersANameOfWhatItShows) {
  Add("2001-11-09");
  Comparison().clearButton->click();
  Comparison().saveButton->click();
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(Comparison().statusLine->text().toStdString(),
            "No day to save: add one with the date field, or with Ctrl+D in the main window");
  Add("2001-11-12");
  Add("2001-11-02");
  Comparison().SetView({std::nullopt, CurveConstraints::Economic, CurveSeries::zero});
  Comparison().saveButton->click();
  Comparison().SetView({CurveModel::NelsonSiegel, CurveConstraints::Economic, CurveSeries::par, true});
  Comparison().saveButton->click();
  EXPECT_EQ(asked_, (std::vector<std::string>{"Save Figure: curves-zero-2001-11-02-2001-11-12.png",
                                              "Save Figure: curves-nelson-siegel-change-2001-11-02-2001-11-12.png"}));
  EXPECT_TRUE(messages_.empty());
}

// Save Figure asks a raster file's resolution, the screen's first: at 192
// dots an inch the PNG has twice the figure's pixels each way and says so in
// its pHYs chunk (192 / 0.0254 dots a metre); Cancel there writes nothing;
// SVG and PDF, free of resolution, are not asked, nor a file not chosen.
TEST_F(ComparisonTest, SaveFigureAsksTheResolutionOfARasterFile) {
  Add("2001-11-09");
  SizeFigure(500, 360);
  answer_ = "print.png";
  dpiAnswer_ = [](int) { return 192; };
  Comparison().saveButton->click();
  EXPECT_EQ(askedNumbers_, std::vector<std::string>{"Save Figure: Resolution in dots per inch: 96"});
  const QImage print(QString::fromStdString((dir_.Path() / "print.png").string()));
  EXPECT_EQ(print.size(), QSize(1000, 720));
  EXPECT_EQ(print.dotsPerMeterX(), 7559);
  EXPECT_EQ(print.dotsPerMeterY(), 7559);
  askedNumbers_.clear();
  answer_ = "cancelled.png";
  dpiAnswer_ = [](int) { return std::nullopt; };
  Comparison().saveButton->click();
  EXPECT_EQ(askedNumbers_.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "cancelled.png"));
  askedNumbers_.clear();
  for (const std::string vector : {"figure.svg", "figure.pdf", ""}) {
    answer_ = vector;
    Comparison().saveButton->click();
    if (!vector.empty()) {
      EXPECT_TRUE(std::filesystem::exists(dir_.Path() / vector)) << vector;
    }
  }
  EXPECT_TRUE(askedNumbers_.empty());
  EXPECT_TRUE(messages_.empty());
}

// A resolution at which the figure would be too large to draw is refused
// with the reason, and nothing is written.
TEST_F(ComparisonTest, SaveFigureRefusesAResolutionTooLargeToDraw) {
  Add("2001-11-09");
  SizeFigure(1000, 700);
  try {
    Comparison().SaveFigureTo("huge.png", 2400);
    ADD_FAILURE() << "saved";
  } catch (const IoError& error) {
    EXPECT_STREQ(error.what(),
                 "cannot save the figure as \"huge.png\" at 2400 dpi: it would be 25000 x 17500 pixels; a raster "
                 "figure has at most 32767 a side and 268435456 in all");
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "huge.png"));
}

// The size is kept for the next start; the place is beside the main
// window, the 1280 x 1024 screen too small for 900 x 560 on any side of it:
// moved up onto the screen below it, it covers the least of it.
TEST_F(ComparisonTest, TheSizeIsKeptAndThePlaceIsBesideTheMainWindow) {
  // No size kept by the tests before.
  QSettings("termstructure", "termstructure").clear();
  form_->show();
  Add("2001-11-09");
  EXPECT_EQ(Comparison().size(), QSize(900, 560));
  EXPECT_EQ(Comparison().pos(), QPoint(312, 1024 - Comparison().frameGeometry().height()));
  EXPECT_GE(Comparison().width(), Comparison().minimumWidth());
  // Closed and opened again, it stays where the user left it.
  Comparison().move(20, 30);
  Comparison().close();
  Add("2001-11-12");
  EXPECT_EQ(Comparison().pos(), QPoint(20, 30));
  Comparison().resize(620, 420);
  Comparison().close();
  Open(Days());
  form_->show();
  Add("2001-11-09");
  EXPECT_EQ(Comparison().size(), QSize(620, 420));
  EXPECT_EQ(Comparison().pos(),
            PlaceBeside(form_->frameGeometry(), Comparison().frameGeometry().size(), {0, 0, 1280, 1024}));
  EXPECT_GE(Comparison().minimumWidth(), 600);
  EXPECT_GE(Comparison().minimumHeight(), 400);
}

// Ctrl+D in the main window with the comparison open adds the day there and
// says so in its status line, the focus staying where it was.
TEST_F(ComparisonTest, CtrlDLeavesTheFocusInTheMainWindow) {
  form_->show();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  form_->dayEdit->setFocus();
  for (const char* iso : {"2001-11-05", "2001-11-06", "2001-11-06"}) {
    SetDateTexts(FieldsOf(iso));
    form_->readDataButton->click();
    QTest::keyClick(form_->dayEdit, Qt::Key_D, Qt::ControlModifier);
    ASSERT_NE(form_->Comparison(), nullptr);
    EXPECT_TRUE(Comparison().isVisible());
    EXPECT_EQ(QApplication::activeWindow(), form_.get()) << iso;
    EXPECT_EQ(QApplication::focusWidget(), form_->dayEdit) << iso;
  }
  EXPECT_EQ(Comparison().Days(), (std::vector<std::string>{"2001-11-05", "2001-11-06"}));
  EXPECT_EQ(Comparison().statusLine->text().toStdString(), "2001-11-06 is in the comparison already");
  SetDateTexts(FieldsOf("2001-11-07"));
  form_->readDataButton->click();
  QTest::keyClick(form_->dayEdit, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(Comparison().statusLine->text().toStdString(), "2001-11-07 added");
  // A date without data: the console says why, the status line that no day
  // was added.
  SetDateTexts(FieldsOf("2001-11-21"));
  form_->readDataButton->click();
  QTest::keyClick(form_->dayEdit, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(Comparison().statusLine->text().toStdString(),
            "No day added: the date of the main window has no data (the console says why)");
  EXPECT_EQ(QApplication::activeWindow(), form_.get());
}

// Each day keeps its colour, dash and marker from its adding to its
// removal; the list and the legend are in date order.
TEST_F(ComparisonTest, DaysKeepTheirColoursAndStandInDateOrder) {
  for (const char* iso : {"2001-11-12", "2001-11-02", "2001-11-07"}) Add(iso);
  const std::vector<std::string> ordered = {"2001-11-02", "2001-11-07", "2001-11-12"};
  EXPECT_EQ(Comparison().Days(), ordered);
  EXPECT_EQ(Comparison().dayList->item(0)->text().toStdString(), "2001-11-02");
  EXPECT_EQ(Comparison().dayList->currentRow(), 1);  // the day added last
  const auto legend = [&] {
    std::vector<std::string> names;
    for (const ChartSeries* series : Comparison().figure->DaySeries()) names.push_back(series->name);
    return names;
  };
  EXPECT_EQ(legend(), ordered);
  // Styles in the order of adding: 2001-11-12 the first.
  const auto colourOf = [&](const std::string& iso) {
    for (const ChartSeries* series : Comparison().figure->DaySeries())
      if (series->name == iso) return series->colour;
    return QRgb(0);
  };
  struct Kept {
    const char* iso;
    std::size_t style;
  };
  for (const Kept& day : {Kept{"2001-11-12", 0}, Kept{"2001-11-02", 1}, Kept{"2001-11-07", 2}}) {
    EXPECT_EQ(Comparison().StyleOf(day.iso), day.style) << day.iso;
    EXPECT_EQ(colourOf(day.iso), SeriesColour(day.style)) << day.iso;
  }
  const QImage icon07 = Comparison().dayList->item(1)->icon().pixmap(28, 16).toImage();
  // Removing the first day in the list changes no other day's colour; the
  // next day added takes the style it freed.
  Comparison().RemoveDay(0);
  EXPECT_EQ(Comparison().statusLine->text().toStdString(), "2001-11-02 removed");
  EXPECT_EQ(Comparison().StyleOf("2001-11-12"), 0u);
  EXPECT_EQ(Comparison().StyleOf("2001-11-07"), 2u);
  EXPECT_EQ(colourOf("2001-11-07"), SeriesColour(2));
  EXPECT_EQ(Comparison().dayList->item(0)->icon().pixmap(28, 16).toImage(), icon07);
  Add("2001-11-09");
  EXPECT_EQ(Comparison().StyleOf("2001-11-09"), 1u);
  EXPECT_EQ(legend(), (std::vector<std::string>{"2001-11-07", "2001-11-09", "2001-11-12"}));
}

// The date field of the panel, within the file's days, adds its day with
// Return or "Add", and refuses one without data.
TEST_F(ComparisonTest, TheDateFieldAddsADay) {
  Add("2001-11-09");
  QDateEdit* field = Comparison().dateEdit;
  EXPECT_TRUE(field->calendarPopup());
  EXPECT_EQ(field->minimumDate(), QDate(2001, 11, 1));
  EXPECT_EQ(field->maximumDate(), QDate(2001, 11, 20));
  field->setDate(QDate(2001, 11, 3));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(Comparison().Days(), (std::vector<std::string>{"2001-11-03", "2001-11-09"}));
  EXPECT_EQ(Comparison().statusLine->text().toStdString(), "2001-11-03 added");
  field->setDate(QDate(2001, 11, 11));
  Comparison().addButton->click();
  EXPECT_EQ(Comparison().Days(), (std::vector<std::string>{"2001-11-03", "2001-11-09", "2001-11-11"}));
  field->setDate(QDate(2001, 11, 20));
  Comparison().addButton->click();
  EXPECT_EQ(Comparison().Days().size(), 3u);
  EXPECT_EQ(Comparison().statusLine->text().toStdString(), "2001-11-20: no data in \"termdata.txt\"");
  // Reached with Tab, a date typed from the year on.
  Comparison().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Comparison()));
  Comparison().addButton->setFocus();
  QTest::keyClick(Comparison().addButton, Qt::Key_Backtab);
  ASSERT_EQ(QApplication::focusWidget(), field);
  QApplication::processEvents();
  QTest::keyClicks(field, "2001-11-05");
  EXPECT_EQ(field->date(), QDate(2001, 11, 5));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(Comparison().statusLine->text().toStdString(), "2001-11-05 added");
  // And the next one at once.
  QTest::keyClicks(field, "2001-11-06");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(Comparison().statusLine->text().toStdString(), "2001-11-06 added");
  field->setDate(QDate(2001, 11, 3));
  QTest::keyClick(field, Qt::Key_Enter);
  EXPECT_EQ(Comparison().statusLine->text().toStdString(), "2001-11-03 is in the comparison already");
  EXPECT_TRUE(messages_.empty());
}

}  // namespace

namespace {

// The player of the comparison: its slider's day after each key, and its
// frame in each view the picture `termfit curves --from --to` writes of the
// same day, trail and size.
TEST_F(ComparisonTest, ThePlayerStepsByKeyAndDrawsTheFramesOfTermfitCurves) {
  Add("2001-11-09");
  ComparisonWindow& window = Comparison();
  window.playerBox->setChecked(true);
  CurvePlayerPanel& player = *window.player;
  player.WaitForSpan();
  ASSERT_EQ(player.CurrentDay(), "2001-11-01");
  // Every day from 1 to 13 November has data; 20 November has none.
  struct Step {
    int key;
    const char* day;
  };
  const Step steps[] = {
      {Qt::Key_Right, "2001-11-02"}, {Qt::Key_Right, "2001-11-03"},  {Qt::Key_Left, "2001-11-02"},
      {Qt::Key_End, "2001-11-13"},   {Qt::Key_Right, "2001-11-13"},  {Qt::Key_PageDown, "2001-11-01"},
      {Qt::Key_Left, "2001-11-01"},  {Qt::Key_PageUp, "2001-11-13"}, {Qt::Key_Home, "2001-11-01"},
  };
  for (const Step& step : steps) {
    QTest::keyClick(player.slider, static_cast<Qt::Key>(step.key));
    EXPECT_EQ(player.CurrentDay(), step.day) << QKeySequence(step.key).toString().toStdString();
    EXPECT_EQ(player.slider->value(), std::stoi(std::string(step.day).substr(8)) - 1);
  }
  QTest::keyClick(player.slider, Qt::Key_Space);
  EXPECT_TRUE(player.Playing());
  QTest::keyClick(window.playerView, Qt::Key_Space);
  EXPECT_FALSE(player.Playing());

  player.trailBox->setCurrentIndex(1);  // a week
  for (const std::size_t v : {2u, 4u, 6u}) {
    const ViewCase& one = viewCases[v];
    SCOPED_TRACE(one.name);
    window.SetView(one.view);
    player.WaitForSpan();
    QTest::keyClick(player.slider, Qt::Key_End);
    QTest::keyClick(player.slider, Qt::Key_Left);
    ASSERT_EQ(player.CurrentDay(), "2001-11-12");
    const QImage& frame = player.Span() ? window.playerView->Frame() : QImage();
    ASSERT_EQ(frame.size(), window.playerView->size());
    std::vector<std::string> args = {
        "--from",  "2001-11-01", "--to",   "2001-11-30",
        "--trail", "1w",         "--size", std::to_string(frame.width()) + "x" + std::to_string(frame.height())};
    args.insert(args.end(), one.args.begin(), one.args.end());
    Curves({"2001-11-09"}, args, "frames/%Y-%m-%d.png");
    EXPECT_EQ(QImage("frames/2001-11-12.png").convertToFormat(QImage::Format_RGB32),
              frame.convertToFormat(QImage::Format_RGB32));
  }
}

}  // namespace

namespace {

// The comparison's figure at device pixel ratios 1 and 2: at 2 twice the
// pixels each way, the same layout (halved, the picture at 1 within a
// little antialiasing); saved as a PNG at 192 dots an inch, the same.
TEST_F(ComparisonTest, TheFigureIsDrawnAtTheScreensPixelRatio) {
  for (const std::string& day : three) Add(day);
  SizeFigure(500, 360);
  ComparisonWindow& window = Comparison();
  const QImage one = window.figure->PictureAt(1).convertToFormat(QImage::Format_RGB32);
  const QImage two = window.figure->PictureAt(2).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(one, window.figure->Picture().convertToFormat(QImage::Format_RGB32));
  ASSERT_EQ(two.size(), QSize(1000, 720));
  EXPECT_EQ(two.devicePixelRatio(), 2);
  // The ratios between: the pixels of the layout's times the ratio.
  EXPECT_EQ(window.figure->PictureAt(1.25).size(), QSize(625, 450));
  EXPECT_EQ(window.figure->PictureAt(1.5).size(), QSize(750, 540));
  const QImage halved = two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  int far = 0;
  for (int y = 0; y < one.height(); ++y)
    for (int x = 0; x < one.width(); ++x) {
      const QRgb a = one.pixel(x, y);
      const QRgb b = halved.pixel(x, y);
      far +=
          std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > 96
              ? 1
              : 0;
    }
  EXPECT_LT(far, one.width() * one.height() / 100);
  window.SaveFigureTo("figure.png", 192);
  EXPECT_EQ(QImage("figure.png").convertToFormat(QImage::Format_RGB32), two);
  EXPECT_THROW(window.SaveFigureTo("figure.svg", 192), IoError);
}

}  // namespace

namespace {

// A day added while the player is off is on its frame when it is on again,
// as termfit curves --from --to draws that frame, and so is a new size.
TEST_F(ComparisonTest, ThePlayerOnAgainDrawsTheDaysAddedMeanwhile) {
  Add("2001-11-09");
  ComparisonWindow& window = Comparison();
  window.playerBox->setChecked(true);
  window.player->WaitForSpan();
  const QImage before = window.playerView->Frame();
  window.playerBox->setChecked(false);
  Add("2001-11-12");
  window.resize(window.size() + QSize(120, 80));
  window.playerBox->setChecked(true);
  window.player->WaitForSpan();
  ASSERT_EQ(window.player->CurrentDay(), "2001-11-01");
  const QImage& frame = window.playerView->Frame();
  ASSERT_EQ(frame.size(), window.playerView->size());
  EXPECT_NE(frame.size(), before.size());
  Curves({"2001-11-09", "2001-11-12"},
         {"--from", "2001-11-01", "--to", "2001-11-30", "--size",
          std::to_string(frame.width()) + "x" + std::to_string(frame.height())},
         "frames/%Y-%m-%d.png");
  EXPECT_EQ(QImage("frames/2001-11-01.png").convertToFormat(QImage::Format_RGB32),
            frame.convertToFormat(QImage::Format_RGB32));
}

// The player's status beside its slider is read whole at the window's
// first size: the day shown, and the longest it says, the fitting's
// progress over the sample file and why a span plays nothing.
TEST_F(ComparisonTest, ThePlayersStatusIsReadWhole) {
  Add("2001-11-09");
  ComparisonWindow& window = Comparison();
  window.playerBox->setChecked(true);
  CurvePlayerPanel& player = *window.player;
  player.WaitForSpan();
  const QLabel& label = *player.statusLabel;
  EXPECT_EQ(label.text().toStdString(), "2001-11-01");
  EXPECT_TRUE(label.isVisible());
  for (const char* text :
       {"2001-11-01", "Fitting the span: 10710 of 10710 days", "No day with data from 1962-01-02 to 2002-11-22"})
    EXPECT_GE(label.width(), label.fontMetrics().horizontalAdvance(text)) << text;
}

// The player's speed and trail are kept for the next player.
TEST_F(ComparisonTest, ThePlayerKeepsItsSpeedAndTrail) {
  Add("2001-11-09");
  CurvePlayerPanel& player = *Comparison().player;
  player.speedBox->setCurrentIndex(player.speedBox->findText("A month a step"));
  player.trailBox->setCurrentIndex(3);
  PlayerFrameView view(nullptr);
  const CurvePlayerPanel next("termdata.txt", &view, nullptr);
  EXPECT_EQ(next.speedBox->currentText().toStdString(), "A month a step");
  EXPECT_EQ(next.CurrentTrail(), Trail::year);
  player.speedBox->setCurrentIndex(3);
  player.trailBox->setCurrentIndex(0);
  const CurvePlayerPanel again("termdata.txt", &view, nullptr);
  EXPECT_EQ(again.speedBox->currentText().toStdString(), "50 days a second");
  EXPECT_EQ(again.CurrentTrail(), Trail::none);
}

}  // namespace

namespace {

// While the player shows a frame, Save Figure writes that frame.
TEST_F(ComparisonTest, SaveFigureWritesThePlayersFrameWhileItPlays) {
  Add("2001-11-09");
  ComparisonWindow& window = Comparison();
  window.playerBox->setChecked(true);
  window.player->WaitForSpan();
  QTest::keyClick(window.player->slider, Qt::Key_End);
  window.SaveFigureTo("frame.png");
  const QImage saved("frame.png");
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
            window.playerView->Frame().convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(saved.text("Dates").toStdString(), "2001-11-13,2001-11-09");
  EXPECT_EQ(window.SuggestedFileName(), "frame-2001-11-13-curves-par-2001-11-09.png");
}

}  // namespace
