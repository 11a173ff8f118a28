// The main window built from its layout, its command handlers (StartUp,
// OnRedraw ... OnBestFit, OnDateEdited, OnLifeTimeChosen, OnSavePlot,
// OnCopyData, OnAddToComparison, OnShowConsole) and its routines over the date fields, the redraw and the busy
// state.
#include "app/MainWindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <array>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/SavedFile.h"
#include "dataset/DataSet.h"
#include "lifetime/Fit.h"
#include "platform/Console.h"
#include "platform/Cursor.h"
#include "platform/Errors.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"
#include "platform/Quoted.h"
#include "platform/Window.h"

namespace {

// Used both as the title of the window and as the title of the message boxes that Command shows.
const char* const caption = "Term Structure of Interest Rates";

// The window's fixed place and its outer size, frame included.
const QRect fixedPlace(312, 164, 529, 532);

// The program's name in the texts of a saved plot.
const char* const programName = "termstructure";

// The name filters of the save dialog: PNG first, then every other format
// EncodeImage writes.
std::vector<std::string> ImageFilters() {
  // PNG is placed first by hand, so the loop skips it to keep it from being listed twice. A format
  // "jpg" becomes the entry "JPG image (*.jpg)".
  std::vector<std::string> filters = {"PNG image (*.png)"};
  for (const std::string& format : WritableImageFormats()) {
    if (format == "png") continue;
    filters.push_back(QString::fromStdString(format).toUpper().toStdString() + " image (*." + format + ")");
  }
  return filters;
}

// Returns the control with its own type, so BuildLayout can create, place and store it in one
// expression. The coordinates are relative to the control's parent, which also owns it, so nothing
// here is deleted by hand.
template <class Control>
Control* Place(Control* control, int left, int top, int width, int height) {
  control->setGeometry(left, top, width, height);
  return control;
}

QLabel* MakeLabel(QWidget* parent, const char* text, int left, int top, int width, int height) {
  return Place(new QLabel(QString::fromUtf8(text), parent), left, top, width, height);
}

QPushButton* MakeButton(QWidget* parent, const char* text, int left, int top, int width, int height) {
  return Place(new QPushButton(QString::fromUtf8(text), parent), left, top, width, height);
}

QLineEdit* MakeEdit(QWidget* parent, const char* text, int left, int top) {
  return Place(new QLineEdit(QString::fromUtf8(text), parent), left, top, 25, 21);
}

}  // namespace

// Each button's id in the group is its position in `items`, counted from 0, and ItemIndex and
// SetItemIndex work on these ids. The group is exclusive by Qt's default, so choosing one item
// clears the one before.
RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 2, 4, 2);
  layout->setSpacing(0);
  for (int i = 0; i < items.size(); ++i) {
    auto* item = new QRadioButton(items[i], this);
    buttons_->addButton(item, i);
    layout->addWidget(item);
  }
  // idClicked comes from a click on a button, not from setChecked, so SetItemIndex changes the
  // choice without sending Click and without causing a redraw.
  connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::Click);
}

int RadioGroup::ItemIndex() const { return buttons_->checkedId(); }

// An index with no button, such as -1 or one past the last item, leaves the selection as it is.
void RadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* item = buttons_->button(index)) item->setChecked(true);
}

QAbstractButton* RadioGroup::Item(int index) const { return buttons_->button(index); }

ArrowSpinBox::ArrowSpinBox(QWidget* parent) : QSpinBox(parent) {
  setRange(1, 100);
  setValue(30);
  lineEdit()->setReadOnly(true);
}

TermStructureWindow::TermStructureWindow(std::string dataFile, std::string sampleFolder)
    : dataFile_(std::move(dataFile)), sampleFolder_(std::move(sampleFolder)) {
  shownPlot_ = WhitePlot();
  // The console window is made before StartUp runs, because the first read of the data file may
  // already write console lines.
  console_ = new ConsoleWindow(this);
  setWindowTitle(caption);
  setWindowIcon(QIcon(":/termstructure.svg"));
  BuildLayout();
  ConnectEvents();
  // StartUp runs last, since it reads the fields, draws on the plot image and enables the buttons
  // that BuildLayout made. Going through Command, a failed first read ends in a message box
  // instead of an exception out of the constructor, and the window still opens.
  Command([this] { StartUp(); });
}

void TermStructureWindow::BuildLayout() {
  // The window's font: 8 points (11 pixels high) of the plot's sans face,
  // narrowed so that the captions fit their small controls.
  QFont font(PlotFontFamily());
  font.setPixelSize(11);
  font.setStretch(80);
  setFont(font);
  move(PlaceOnScreen(fixedPlace));
  // The client area: the plot image, then a column of 128 pixels for the controls.
  setFixedSize(plotImageWidth + 128, plotImageHeight);
  plotImage = Place(new ImageControl(this), 0, 0, plotImageWidth, plotImageHeight);
  mtbfLabel = MakeLabel(this, "MTBF in % ", 464, 40, 54, 13);
  yearMonthSeparator = MakeLabel(this, "_", 432, 296, 6, 13);
  monthDaySeparator = MakeLabel(this, "_", 480, 296, 6, 13);
  yearLabel = MakeLabel(this, "year", 400, 280, 20, 13);
  monthLabel = MakeLabel(this, "month", 448, 280, 29, 13);
  dayLabel = MakeLabel(this, "day", 496, 280, 17, 13);
  redrawButton = MakeButton(this, "Redraw", 400, 8, 89, 25);
  mtbfSpin = Place(new ArrowSpinBox(this), 416, 40, 41, 22);
  // The order of these captions is part of the logic: ChosenKind casts the index straight to
  // LifeTimeKind. Moving or inserting an item without changing the enumeration would make a
  // caption draw another kind's curve.
  lifeTimesGroup =
      Place(new RadioGroup(" LifeTimes ", {"Calibrate", "Single", "Uniform ", "Linear ", "1/4 Circle"}, this), 408, 72,
            81, 97);
  lifeTimesGroup->SetItemIndex(1);
  yearEdit = MakeEdit(this, "01", 400, 296);
  monthEdit = MakeEdit(this, "11", 448, 296);
  dayEdit = MakeEdit(this, "09", 496, 296);
  readDataButton = MakeButton(this, "Read Data : ", 400, 256, 97, 25);
  previousButton = MakeButton(this, "Previous", 400, 328, 57, 25);
  nextButton = MakeButton(this, "Next", 464, 328, 49, 25);
  resetButton = MakeButton(this, "Reset", 432, 360, 57, 25);
  bestFitButton = MakeButton(this, "Best Fit", 408, 176, 81, 25);
  bleedingCheck = Place(new QCheckBox("Bleeding", this), 408, 200, 81, 17);

  // The order in which Tab visits the controls. Each neighbouring pair is linked, so the 12
  // entries need 11 calls, and the loop stops one short of the end.
  const QWidget* order[] = {redrawButton,   mtbfSpin,       lifeTimesGroup, yearEdit,    monthEdit,     dayEdit,
                            readDataButton, previousButton, nextButton,     resetButton, bestFitButton, bleedingCheck};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
}

// Runs after BuildLayout, since it connects the controls made there; the fields therefore get
// their first texts without OnDateEdited running. The spin box has no connection: a new MTBF shows
// only at the next drawing, and OnBestFit can set it without causing an extra one.
void TermStructureWindow::ConnectEvents() {
  connect(redrawButton, &QPushButton::clicked, this, &TermStructureWindow::OnRedraw);
  connect(readDataButton, &QPushButton::clicked, this, &TermStructureWindow::OnReadData);
  connect(previousButton, &QPushButton::clicked, this, &TermStructureWindow::OnPrevious);
  connect(nextButton, &QPushButton::clicked, this, &TermStructureWindow::OnNext);
  connect(resetButton, &QPushButton::clicked, this, &TermStructureWindow::OnReset);
  connect(bestFitButton, &QPushButton::clicked, this, &TermStructureWindow::OnBestFit);
  connect(yearEdit, &QLineEdit::textChanged, this, &TermStructureWindow::OnDateEdited);
  connect(monthEdit, &QLineEdit::textChanged, this, &TermStructureWindow::OnDateEdited);
  connect(dayEdit, &QLineEdit::textChanged, this, &TermStructureWindow::OnDateEdited);
  connect(lifeTimesGroup, &RadioGroup::Click, this, &TermStructureWindow::OnLifeTimeChosen);
  // Return goes through the button's click rather than straight to OnReadData, so it does nothing
  // while the button is disabled.
  for (QLineEdit* field : {yearEdit, monthEdit, dayEdit})
    connect(field, &QLineEdit::returnPressed, readDataButton, &QPushButton::click);
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this, &QWidget::close);
  // The plot's context menu, whose keys work anywhere in the window (Ctrl+C
  // but in a date field, which copies its own text).
  savePlotAction = new QAction(QString::fromUtf8("Save Plot\u2026"), plotImage);
  savePlotAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  copyDataAction = new QAction("Copy Data", plotImage);
  copyDataAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  addToComparisonAction = new QAction("Add to Comparison", plotImage);
  addToComparisonAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  // An action's shortcut works only once the action belongs to a widget, and the context menu
  // lists the actions in the order they are added here.
  plotImage->addAction(savePlotAction);
  plotImage->addAction(copyDataAction);
  showConsoleAction = new QAction("Show Console", plotImage);
  showConsoleAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  plotImage->addAction(addToComparisonAction);
  plotImage->addAction(showConsoleAction);
  plotImage->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(savePlotAction, &QAction::triggered, this, &TermStructureWindow::OnSavePlot);
  connect(copyDataAction, &QAction::triggered, this, &TermStructureWindow::OnCopyData);
  connect(addToComparisonAction, &QAction::triggered, this, &TermStructureWindow::OnAddToComparison);
  connect(showConsoleAction, &QAction::triggered, this, &TermStructureWindow::OnShowConsole);
}

// Handlers run inside Qt's event loop, which exceptions must not pass through, so they stop here.
// EndBusy comes before the message box, so that the user does not answer it under an hourglass
// cursor. It is harmless for a command that never called BeginBusy: the buttons are already
// enabled and no focus is remembered.
void TermStructureWindow::Command(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& error) {
    EndBusy();
    ShowMessageBox(caption, MessageOf(error));
  } catch (...) {
    EndBusy();
    ShowMessageBox(caption, "an unknown error ended the command");
  }
}

// The record for a plot without a curve: the empty date marks that no day is shown, and OnSavePlot
// tests for it. The kind and 30 match the controls' starting values.
ShownPlot TermStructureWindow::WhitePlot() const {
  return ShownPlot{"", Single, 30, std::nullopt, DataFile(), programName};
}

std::array<QPushButton*, 6> TermStructureWindow::Buttons() const {
  return {redrawButton, readDataButton, previousButton, nextButton, resetButton, bestFitButton};
}

// The step comes before the first test, so the starting day itself is never read: from 10
// November, a step of -1 tries 9 November first. Each date must be accepted before it is turned
// into a day number, and that number must lie in the span before the file is read. The span check
// also ends a walk that finds no data. The caller sees the last date tried through `date`.
void TermStructureWindow::Walk(DateTexts& date, int step, const FileLastDay& fileLastDay) {
  for (;;) {
    StepDate(date, step, fileLastDay);
    if (!DateAccepted(date, fileLastDay)) break;
    const std::int32_t day = dates_.DayNumber(dates_.ToNumbers(date, fileLastDay));
    if (!InSpan(day, fileLastDay)) break;
    points_ = ReadDataSetOf(date, fileLastDay);
    // Redraw of an empty data set would only clear the plot once more:
    // nothing has drawn on it since the ClearPlot that began the walk, so
    // it stays as that left it, and a day without data costs no more than
    // its lookup.
    if (!points_.empty() && Redraw()) break;
  }
}

void TermStructureWindow::StartUp() {
  // The frame and the shade bitmap must exist before anything is drawn, because Redraw passes the
  // frame on to RedrawPlot.
  frame_ = StartPlot(*plotImage, shade_);
  points_ = ReadDataSet();
  Redraw();
  EndBusy();
}

void TermStructureWindow::OnRedraw() {
  Command([this] {
    BeginBusy();
    Redraw();
    EndBusy();
  });
}

void TermStructureWindow::OnReadData() {
  Command([this] {
    BeginBusy();
    points_ = ReadDataSet();
    Redraw();
    EndBusy();
  });
}

void TermStructureWindow::OnPrevious() { StepToDayWithData(-1); }

void TermStructureWindow::OnNext() { StepToDayWithData(1); }

// One FileLastDay serves the validity check and the whole walk, so all steps are judged by the
// same last day and it need not be found again for each. A refused date returns before BeginBusy,
// leaving the plot and the buttons untouched.
void TermStructureWindow::StepToDayWithData(int step) {
  Command([this, step] {
    const FileLastDay fileLastDay = LastDayOfDataFile();
    if (!DateIsValid(fileLastDay)) return;
    BeginBusy();
    ClearPlot(plotImage->GetCanvas(), frame_);
    shownPlot_ = WhitePlot();
    // The walk steps a copy of the date and writes it into the fields once,
    // when it ends, an error included: nothing repaints the window during
    // the walk, so no step's date in the fields would be seen, and each
    // write of a field costs a text layout.
    DateTexts date = GetDateTexts();
    // The fields are written here before the error goes on to Command, which ends the busy state
    // and shows the message. The user then sees the date at which the walk failed.
    try {
      Walk(date, step, fileLastDay);
    } catch (...) {
      SetDateTexts(date);
      throw;
    }
    SetDateTexts(date);
    EndBusy();
  });
}

void TermStructureWindow::OnReset() {
  Command([this] {
    BeginBusy();
    // The fields must change before ReadDataSet, which takes its date from them.
    SetDateTexts(dates_.MakeTexts("01", "11", "09"));
    points_ = ReadDataSet();
    Redraw();
    EndBusy();
  });
}

void TermStructureWindow::OnBestFit() {
  Command([this] {
    BeginBusy();
    // The fit of the kind of the curve drawn, as the shading scores it.
    const std::optional<BestFit> fit = BestFitOf(points_, drawnKind_);
    // Without a fit, the spin box, the precision and the plot keep their values, but the busy
    // state still has to be ended by hand, since only an error makes Command end it.
    if (!fit) {
      EndBusy();
      return;
    }
    precision_ = fit->precision;
    mtbfSpin->setValue(MtbfPercent(fit->tau));
    // Reset before drawing starts, so that if the drawing throws, a saved plot is not labelled
    // with the earlier curve.
    shownPlot_ = WhitePlot();
    // The shading scores against the search's last trial of tau.
    std::optional<ShadingModel> bleeding;
    // This has to read drawnKind_ before it is overwritten below: the scoring belongs to the kind
    // that was fitted, while the new curve uses the kind now chosen in the group.
    if (bleedingCheck->isChecked()) bleeding = ShadingModel{drawnKind_, fit->lastTrial, fit->precision};
    const LifeTimeKind kind = ChosenKind();
    // Read back from the spin box rather than taken from the fit, so the curve is drawn with the
    // whole percentage the user sees, held within 1 to 100. The unrounded tau is kept only in the
    // PlotFit of shownPlot_.
    const int percent = mtbfSpin->value();
    drawnKind_ = kind;
    drawnMtbf_ = percent / 100.0;
    DrawFitPlot(*plotImage, shade_, frame_, points_, bleeding, kind, drawnMtbf_);
    shownPlot_ = ShownPlot{dataSetDay_, kind, percent, PlotFit{fit->tau, fit->objective}, DataFile(), programName};
    EndBusy();
  });
}

// One bad field resets all three. The writes in SetDateTexts change fields and so run this handler
// again, nested; that ends because a field already holding its default is not written again.
void TermStructureWindow::OnDateEdited() {
  Command([this] {
    if (!dates_.AreDigits(GetDateTexts())) SetDateTexts(dates_.MakeTexts("01", "11", "09"));
  });
}

void TermStructureWindow::OnLifeTimeChosen() {
  Command([this] { Redraw(); });
}

void TermStructureWindow::OnSavePlot() {
  Command([this] {
    // A shown day of 2001-11-09 suggests "plot-2001-11-09.png"; a white plot suggests "plot.png".
    const std::string suggested = shownPlot_.date.empty() ? "plot.png" : "plot-" + shownPlot_.date + ".png";
    const std::string path = AskSaveFileName("Save Plot", suggested, ImageFilters());
    if (!path.empty()) SavePlotTo(path);
  });
}

void TermStructureWindow::OnCopyData() {
  Command([this] {
    const std::string text = DataText();
    if (!text.empty()) QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  });
}

void TermStructureWindow::OnAddToComparison() {
  Command([this] {
    // The day comes from the data set when it has points, otherwise from the fields. The second
    // case calls ReadDayData directly instead of ReadDataSetOf, so looking up a day for the
    // comparison leaves the main window's data set, its day and its raw points unchanged.
    std::string day = points_.empty() ? "" : dataSetDay_;
    if (day.empty()) day = ReadDayData(GetDateTexts(), LastDayOfDataFile(), DataFile()).day;
    const std::optional<Date> date = ParseIsoDate(day);
    if (!date) {
      if (comparison_ != nullptr && comparison_->isVisible())
        comparison_->statusLine->setText(
            "No day added: the date of the main window has no data (the console says why)");
      return;
    }
    if (comparison_ == nullptr) {
      comparison_ = new ComparisonWindow(DataFile(), this);
      MoveBeside(*comparison_, *this, {console_});
    }
    // Opened beside this window, or left where it is, without taking the
    // focus: the next Ctrl+D goes to this window again.
    if (!comparison_->isVisible()) {
      comparison_->setAttribute(Qt::WA_ShowWithoutActivating);
      comparison_->show();
      // Cleared again so that the attribute affects this one opening and a later show can activate
      // the window as usual.
      comparison_->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
    comparison_->AddDay(*date);
  });
}

void TermStructureWindow::OnShowConsole() {
  // Placed only while hidden and never moved. Qt sets WA_Moved once a window has been given a
  // position, so a console the user has dragged elsewhere and closed reopens where it was.
  if (!console_->isVisible() && !console_->testAttribute(Qt::WA_Moved)) MoveBeside(*console_, *this, {comparison_});
  console_->show();
  console_->raise();
  console_->activateWindow();
}

void TermStructureWindow::ShowAtStart() {
  show();
  // With a terminal the console lines can be read there, so the console window stays hidden until
  // it is asked for.
  if (StandardOutputIsTerminal()) return;
  // Beside this window, which keeps the focus.
  MoveBeside(*console_, *this, {comparison_});
  console_->setAttribute(Qt::WA_ShowWithoutActivating);
  console_->show();
  console_->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

DateTexts TermStructureWindow::GetDateTexts() const {
  return {yearEdit->text().toStdString(), monthEdit->text().toStdString(), dayEdit->text().toStdString()};
}

// Setting a QLineEdit to the text it already holds would still move its cursor and drop its
// selection and undo history, which the comparison avoids.
void TermStructureWindow::SetDateTexts(const DateTexts& texts) {
  QLineEdit* const fields[] = {yearEdit, monthEdit, dayEdit};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const QString text = QString::fromStdString(texts[i]);
    if (fields[i]->text() != text) fields[i]->setText(text);
  }
}

bool TermStructureWindow::DateIsValid(const FileLastDay& fileLastDay) const {
  return DateAccepted(GetDateTexts(), fileLastDay);
}

// The lambda holds `this` and looks at the file only when it is called, so the result must not
// outlive the window and is meant for a single command.
FileLastDay TermStructureWindow::LastDayOfDataFile() {
  return FileLastDay([this] { return DataFileHoldsNoDataLine() ? noFileDay : LastDayOf(DataFile()); });
}

DataPoints TermStructureWindow::ReadDataSet() { return ReadDataSetOf(GetDateTexts(), LastDayOfDataFile()); }

// Stores the day and the raw points itself but only returns the normalised points. A caller has to
// assign them to points_, or the curve and the texts of "Copy Data" would belong to different
// days.
DataPoints TermStructureWindow::ReadDataSetOf(const DateTexts& texts, const FileLastDay& fileLastDay) {
  try {
    DayData day = ReadDayData(texts, fileLastDay, DataFile(), DataFileHoldsNoDataLine());
    // Reached only when ReadDayData has returned, so a failed read leaves the previous day and raw
    // points in place.
    dataSetDay_ = std::move(day.day);
    dataSetRaw_ = std::move(day.raw);
    // The move is needed: a member of a local object is not moved implicitly on return, and the
    // points would be copied.
    return std::move(day.points);
  } catch (OpenError& error) {
    std::error_code noFolder;  // the working directory may be gone
    const std::string folder = std::filesystem::absolute(DataFile(), noFolder).parent_path().string();
    // The error is caught by reference and extended in place, so the bare `throw` passes on the
    // same object with the longer text. If the absolute path cannot be found, the folder is given
    // as ".". The hint about sample data is left out when there is none or when that is the folder
    // already searched.
    error.Append("\nLooked in the folder " + (noFolder ? "." : folder) +
                 ". Start the window in the folder that holds termdata.txt, or give that folder or the file as its "
                 "argument (termstructure FOLDER or termstructure FILE)." +
                 (sampleFolder_.empty() || sampleFolder_ == folder
                      ? std::string()
                      : " The sample data installed with the window is in " + sampleFolder_ + ": termstructure " +
                            sampleFolder_ + " opens it."));
    throw;
  }
}

// The answer is remembered together with the file's stamp. An unchanged stamp returns it without a
// search or a second console line; a changed one causes a new check. A file without a stamp is not
// remembered, so the next call looks again.
bool TermStructureWindow::DataFileHoldsNoDataLine() {
  const std::optional<FileStamp> stamp = StampOf(DataFile());
  if (!stamp) return false;  // the lookup says why it cannot be read
  if (stamp == checkedFile_) return checkedFileHoldsNoDataLine_;
  const std::string reason = NoDataLineReason(DataFile());
  if (!reason.empty()) WriteConsoleLine(reason);
  checkedFile_ = stamp;
  checkedFileHoldsNoDataLine_ = !reason.empty();
  return checkedFileHoldsNoDataLine_;
}

// When SteppedDate gives no date, `date` stays exactly as it was.
void TermStructureWindow::StepDate(DateTexts& date, int days, const FileLastDay& fileLastDay) const {
  if (const std::optional<DateTexts> next = SteppedDate(date, days, fileLastDay)) date = *next;
}

LifeTimeKind TermStructureWindow::ChosenKind() const {
  // The group's index is the kind's number; -1, none chosen, is of no kind.
  return static_cast<LifeTimeKind>(lifeTimesGroup->ItemIndex());
}

// A spin value of 30 gives a tau of 0.30. shownPlot_ is set to the white plot first and gets the
// day, kind and MTBF only after RedrawPlot reports success. On failure drawnKind_ and drawnMtbf_
// keep the values of the last curve, which OnBestFit uses as the kind to fit.
bool TermStructureWindow::Redraw() {
  const LifeTimeKind kind = ChosenKind();
  const int mtbf = mtbfSpin->value();
  shownPlot_ = WhitePlot();
  const double tau = mtbf / 100.0;
  if (!RedrawPlot(*plotImage, frame_, points_, kind, tau)) return false;
  drawnKind_ = kind;
  drawnMtbf_ = tau;
  shownPlot_ = ShownPlot{dataSetDay_, kind, mtbf, std::nullopt, DataFile(), programName};
  return true;
}

void TermStructureWindow::SavePlotTo(const std::string& path) {
  const std::string format = FileSuffix(path);
  std::string known;
  bool writable = false;
  // Does two jobs in one pass: finds whether the suffix is writable and builds the comma-separated
  // list for the error message. It therefore runs to the end even after a match.
  for (const std::string& name : WritableImageFormats()) {
    writable = writable || name == format;
    known += (known.empty() ? "" : ", ") + name;
  }
  if (!writable)
    throw IoError("cannot save the plot as " + QuotedName(path) + ": its suffix names no image format Qt writes (" +
                  known + ")");
  // The picture's own pixels; before anything is drawn, what the control shows.
  const Bitmap* picture = plotImage->Picture();
  const QImage image = picture != nullptr ? picture->Image() : plotImage->grab().toImage();
  // The image is encoded completely in memory before SaveWhole touches the file, so an encoding
  // error cannot damage an existing one.
  const std::string bytes = EncodeImage(image, format, PlotTexts(shownPlot_));
  SaveWhole(path, bytes, "the plot");
}

std::string TermStructureWindow::DataText() const {
  if (points_.empty()) return "";
  std::string text = "Term in months\tRate in % on " + dataSetDay_ + "\n";
  for (std::size_t i = 1; i < dataSetRaw_.size(); ++i) {
    if (dataSetRaw_[i].valid) text += FifteenDigits(dataSetRaw_[i].x) + "\t" + FifteenDigits(dataSetRaw_[i].y) + "\n";
  }
  return text;
}

// The focus is noted before the buttons are disabled, because Qt moves it away from a button that
// becomes disabled. Every way out of a command must reach EndBusy, either in the command itself or
// through Command when an error escapes.
void TermStructureWindow::BeginBusy() {
  focusBeforeBusy_ = focusWidget();
  SetScreenCursor(CursorShape::Hourglass);
  for (QPushButton* button : Buttons()) button->setEnabled(false);
}

// The buttons are enabled first, since Qt ignores setFocus on a disabled control. The QPointer
// turns null if the remembered control has been destroyed, and clearing it afterwards keeps a
// later EndBusy without a BeginBusy from moving the focus.
void TermStructureWindow::EndBusy() {
  for (QPushButton* button : Buttons()) button->setEnabled(true);
  if (focusBeforeBusy_) focusBeforeBusy_->setFocus();
  focusBeforeBusy_ = nullptr;
  SetScreenCursor(CursorShape::Default);
}
