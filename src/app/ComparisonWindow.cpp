// The comparison window: its days read from the data file, the curves
// figure of `termfit curves` painted at its size, the view, the status line
// at the pointer, the figure saved and its data copied.
#include "app/ComparisonWindow.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "ChartOutput.h"
#include "app/SavedFile.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/NumberDialog.h"
#include "platform/NumberText.h"
#include "platform/Quoted.h"
#include "termdata/TermData.h"

namespace {

const char* const caption = "Comparison \u2014 Term Structure of Interest Rates";

// Where QSettings keeps the window's size and place.
const char* const geometryKey = "comparison/geometry";

// The size of a window shown for the first time, and the least it takes.
const QSize firstSize(900, 560);
const QSize leastSize(600, 400);

// The first entry of the model box: no model, the points joined. The
// others are the curve models, each carrying its CurveModel as its data.
const char* const noModelItem = "Points joined";
// The entry of the curve box after the series the figure draws: the change
// from the first day, its data changeData (no CurveSeries).
const char* const changeItem = "Change from the first day";
constexpr int changeData = -1;

// What the figure shows without a day, and in the change view with one.
const char* const noDayText = "No day yet: add one with the date field, or with Ctrl+D in the main window.";
const char* const oneDayText = "The change from the first day needs a second day.";

// The model's name in the texts a user reads.
const char* ModelWords(CurveModel model) { return InfoOf(model).words; }

QSettings Settings() { return QSettings("termstructure", "termstructure"); }

// `value` of the view `view` as the status line writes it: a discount
// factor with four decimals, a rate in percent with two, a change in basis
// points with one; NaN, beyond the terms of the day, so named.
std::string ValueText(const CurvesView& view, double value) {
  if (!std::isfinite(value)) return "beyond the day's terms";
  if (view.change) return QString::number(value, 'f', 1).toStdString() + " bp";
  if (!InfoOf(view.show).percent) return QString::number(value, 'f', 4).toStdString();
  return QString::number(value, 'f', 2).toStdString() + " %";
}

// Where the values of `view` come from, in the header of the copied data.
std::string SourceWords(const CurvesView& view) {
  if (view.model) return std::string(ModelWords(*view.model)) + " fit";
  if (view.change || view.show == CurveSeries::par) return "points joined";
  return "bootstrapped from the observed yields";
}

// A term of the data file as the status line writes it: "3 months",
// "1 year", "10 years".
std::string TermText(double years) {
  if (years < 1) {
    const long months = std::lround(years * 12);
    return std::to_string(months) + (months == 1 ? " month" : " months");
  }
  const std::string number = QString::number(years, 'g', 4).toStdString();
  return number + (years == 1 ? " year" : " years");
}

// The value at `years` of the line joining `points` (in term order), NaN
// beyond their terms.
double JoinedValue(const std::vector<ChartPoint>& points, double years) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    const ChartPoint& a = points[i - 1];
    const ChartPoint& b = points[i];
    if (years >= a.x && years <= b.x) return b.x == a.x ? a.y : a.y + (b.y - a.y) * (years - a.x) / (b.x - a.x);
  }
  return std::numeric_limits<double>::quiet_NaN();
}

// The sample of the day's series `series` for the list, as its legend
// shows it: a short line in its colour and dash with its marker.
QIcon SampleIcon(const ChartSeries& series) {
  QImage sample(28, 16, QImage::Format_ARGB32);
  sample.fill(Qt::transparent);
  QPainter painter(&sample);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintSeriesSample(painter, series, QPointF(14, 8), 24, 2, 4);
  painter.end();
  return QIcon(QPixmap::fromImage(sample));
}

}  // namespace

CurvesFigureView::CurvesFigureView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(200, 200);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CurvesFigureView::SetChart(ChartSpec chart, std::string whenEmpty) {
  chart_ = std::move(chart);
  whenEmpty_ = std::move(whenEmpty);
  Repaint();
}

void CurvesFigureView::Repaint() {
  layout_ = chart_.series.empty() ? ChartLayout{} : LayOutChart(chart_, width(), height());
  picture_ = PictureAt(devicePixelRatioF());
  update();
}

QImage CurvesFigureView::PictureAt(double ratio) const {
  QImage picture = ChartCanvas(width(), height(), ratio);
  QPainter painter(&picture);
  if (chart_.series.empty()) {
    painter.setPen(Qt::darkGray);
    painter.drawText(QRect(0, 0, width(), height()), Qt::AlignCenter | Qt::TextWordWrap,
                     QString::fromStdString(whenEmpty_));
  } else {
    PaintChart(painter, chart_, LayOutChart(chart_, width(), height()));
  }
  painter.end();
  return picture;
}

void CurvesFigureView::paintEvent(QPaintEvent*) {
  // On a screen of another density (the window moved there) the picture is
  // drawn afresh at its ratio.
  if (picture_.devicePixelRatio() != devicePixelRatioF()) QTimer::singleShot(0, this, [this] { Repaint(); });
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
  // With the focus: a frame round the figure and a ring round the
  // keyboard's point, drawn over the picture.
  if (!hasFocus()) return;
  painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const std::vector<const ChartSeries*> days = DaySeries();
  if (keyDay_ >= days.size() || keyPoint_ >= days[keyDay_]->points.size()) return;
  const ChartPoint& point = days[keyDay_]->points[keyPoint_];
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1.5));
  const double r = layout_.style.markerRadius * 2.5;
  painter.drawEllipse(layout_.ExactAt(point.x, point.y), r, r);
}

std::vector<const ChartSeries*> CurvesFigureView::DaySeries() const {
  std::vector<const ChartSeries*> days;
  for (const ChartSeries& series : chart_.series)
    if (!series.name.empty() && !series.points.empty()) days.push_back(&series);
  return days;
}

void CurvesFigureView::ReportKeyPoint() {
  const std::vector<const ChartSeries*> days = DaySeries();
  if (days.empty()) return;
  keyDay_ = std::min(keyDay_, days.size() - 1);
  keyPoint_ = std::min(keyPoint_, days[keyDay_]->points.size() - 1);
  update();
  emit KeyPointChosen(keyDay_, keyPoint_);
}

void CurvesFigureView::keyPressEvent(QKeyEvent* event) {
  const std::vector<const ChartSeries*> days = DaySeries();
  const int key = event->key();
  if (days.empty() || (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)) {
    QWidget::keyPressEvent(event);
    return;
  }
  keyDay_ = std::min(keyDay_, days.size() - 1);
  keyPoint_ = std::min(keyPoint_, days[keyDay_]->points.size() - 1);
  if (key == Qt::Key_Left && keyPoint_ > 0) --keyPoint_;
  if (key == Qt::Key_Right) ++keyPoint_;
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    const double term = days[keyDay_]->points[keyPoint_].x;
    if (key == Qt::Key_Up && keyDay_ > 0) --keyDay_;
    if (key == Qt::Key_Down) keyDay_ = std::min(keyDay_ + 1, days.size() - 1);
    const std::vector<ChartPoint>& points = days[keyDay_]->points;
    keyPoint_ = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
      if (std::abs(points[i].x - term) < std::abs(points[keyPoint_].x - term)) keyPoint_ = i;
  }
  ReportKeyPoint();
}

void CurvesFigureView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  ReportKeyPoint();
}

void CurvesFigureView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void CurvesFigureView::resizeEvent(QResizeEvent*) { Repaint(); }

void CurvesFigureView::mouseMoveEvent(QMouseEvent* event) { emit PointerMoved(event->position().toPoint()); }

void CurvesFigureView::leaveEvent(QEvent*) { emit PointerMoved(QPoint(-1, -1)); }

ComparisonWindow::ComparisonWindow(std::string dataFile, QWidget* parent)
    : QWidget(parent, Qt::Window), dataFile_(std::move(dataFile)) {
  setWindowTitle(QString::fromUtf8(caption));
  // Closing the main window ends the program, this one open or not.
  setAttribute(Qt::WA_QuitOnClose, false);
  BuildLayout();
  ConnectEvents();
  setMinimumSize(leastSize);
  // The size kept; the place is the main window's to choose (beside it).
  if (!restoreGeometry(Settings().value(geometryKey).toByteArray())) resize(firstSize);
  RangeDateField();
  dateEdit->setDate(dateEdit->maximumDate());
  Rebuild();
}

ComparisonWindow::~ComparisonWindow() {
  if (isVisible()) KeepGeometry();
}

void ComparisonWindow::BuildLayout() {
  figure = new CurvesFigureView(this);
  dateEdit = new QDateEdit(this);
  dateEdit->setCalendarPopup(true);
  dateEdit->setDisplayFormat("yyyy-MM-dd");
  dateEdit->installEventFilter(this);
  addButton = new QPushButton("&Add", this);
  dayList = new QListWidget(this);
  dayList->setIconSize(QSize(28, 16));
  removeButton = new QPushButton("&Remove", this);
  clearButton = new QPushButton("C&lear", this);
  modelBox = new QComboBox(this);
  modelBox->addItem(QString::fromUtf8(noModelItem));
  for (const CurveModelInfo& model : curveModels)
    modelBox->addItem(QString::fromUtf8(model.words), static_cast<int>(model.model));
  showBox = new QComboBox(this);
  for (const SeriesInfo& series : curveSeries)
    if (series.Drawn()) showBox->addItem(QString::fromUtf8(series.label), static_cast<int>(series.series));
  showBox->addItem(changeItem, changeData);
  saveButton = new QPushButton(QString::fromUtf8("&Save Figure\u2026"), this);
  copyButton = new QPushButton("&Copy Data", this);
  figureStack = new QStackedWidget(this);
  playerView = new PlayerFrameView(figureStack);
  figureStack->addWidget(figure);
  figureStack->addWidget(playerView);
  playerBox = new QCheckBox("Pla&yer", this);
  player = new CurvePlayerPanel(dataFile_, playerView, this);
  player->hide();
  statusLine = new QLabel(this);
  statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A long line is cut at the window's edge rather than widening it.
  statusLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  auto* dateLabel = new QLabel("Da&te", this);
  dateLabel->setBuddy(dateEdit);
  auto* daysLabel = new QLabel("&Days", this);
  daysLabel->setBuddy(dayList);
  auto* modelLabel = new QLabel("&Model", this);
  modelLabel->setBuddy(modelBox);
  auto* showLabel = new QLabel("C&urve", this);
  showLabel->setBuddy(showBox);

  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(removeButton);
  listButtons->addWidget(clearButton);
  auto* dateRow = new QHBoxLayout;
  dateRow->addWidget(dateEdit, 1);
  dateRow->addWidget(addButton);
  auto* side = new QVBoxLayout;
  side->addWidget(dateLabel);
  side->addLayout(dateRow);
  side->addSpacing(8);
  side->addWidget(daysLabel);
  side->addWidget(dayList, 1);
  side->addLayout(listButtons);
  side->addSpacing(8);
  side->addWidget(modelLabel);
  side->addWidget(modelBox);
  side->addWidget(showLabel);
  side->addWidget(showBox);
  side->addSpacing(8);
  side->addWidget(saveButton);
  side->addWidget(copyButton);
  side->addSpacing(8);
  side->addWidget(playerBox);
  auto* sideWidget = new QWidget(this);
  sideWidget->setLayout(side);
  sideWidget->setFixedWidth(200);
  side->setContentsMargins(0, 0, 0, 0);

  // The player's controls under the figure, while it plays.
  auto* figureColumn = new QVBoxLayout;
  figureColumn->addWidget(figureStack, 1);
  figureColumn->addWidget(player);
  auto* top = new QHBoxLayout;
  top->addLayout(figureColumn, 1);
  top->addWidget(sideWidget);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top, 1);
  outer->addWidget(statusLine);

  const QWidget* order[] = {dateEdit,         addButton,        dayList,        removeButton,   clearButton,
                            modelBox,         showBox,          saveButton,     copyButton,     figure,
                            playerBox,        player->fromEdit, player->toEdit, player->slider, player->playButton,
                            player->speedBox, player->trailBox, playerView};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
  dateEdit->setFocus();
}

void ComparisonWindow::ConnectEvents() {
  auto* saveAction = new QAction(QString::fromUtf8("Save Figure\u2026"), this);
  saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  auto* copyAction = new QAction("Copy Data", this);
  copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  addAction(saveAction);
  addAction(copyAction);
  connect(saveAction, &QAction::triggered, this, &ComparisonWindow::OnSaveFigure);
  connect(copyAction, &QAction::triggered, this, &ComparisonWindow::OnCopyData);
  connect(saveButton, &QPushButton::clicked, this, &ComparisonWindow::OnSaveFigure);
  connect(copyButton, &QPushButton::clicked, this, &ComparisonWindow::OnCopyData);
  connect(addButton, &QPushButton::clicked, this, &ComparisonWindow::OnAddDate);

  // The list's context menu; Delete removes the current day there.
  auto* removeAction = new QAction("Remove", dayList);
  removeAction->setShortcut(QKeySequence(Qt::Key_Delete));
  removeAction->setShortcutContext(Qt::WidgetShortcut);
  auto* clearAction = new QAction("Clear", dayList);
  dayList->addAction(removeAction);
  dayList->addAction(clearAction);
  dayList->setContextMenuPolicy(Qt::ActionsContextMenu);
  const auto removeCurrent = [this] { RemoveDay(dayList->currentRow()); };
  connect(removeAction, &QAction::triggered, this, removeCurrent);
  connect(removeButton, &QPushButton::clicked, this, removeCurrent);
  connect(clearAction, &QAction::triggered, this, &ComparisonWindow::Clear);
  connect(clearButton, &QPushButton::clicked, this, &ComparisonWindow::Clear);

  connect(modelBox, &QComboBox::currentIndexChanged, this, [this] { Command([this] { Rebuild(); }); });
  connect(showBox, &QComboBox::currentIndexChanged, this, [this] { Command([this] { Rebuild(); }); });
  connect(playerBox, &QCheckBox::toggled, this, [this](bool on) {
    figureStack->setCurrentWidget(on ? static_cast<QWidget*>(playerView) : figure);
    player->setVisible(on);
    player->SetActive(on);
    if (on) player->slider->setFocus();
  });
  connect(figure, &CurvesFigureView::PointerMoved, this, [this](QPoint at) {
    pointer_ = at;
    statusLine->setText(QString::fromStdString(StatusAt(at)));
  });
  connect(figure, &CurvesFigureView::KeyPointChosen, this, [this](std::size_t series, std::size_t point) {
    statusLine->setText(QString::fromStdString(StatusAtPoint(series, point)));
  });
}

void ComparisonWindow::Command(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& error) {
    ShowMessageBox(caption, MessageOf(error), this);
  }
}

std::string ComparisonWindow::AddDay(const Date& date) {
  const std::string iso = IsoText(date);
  std::string problem;
  if (std::any_of(days_.begin(), days_.end(), [&](const ComparedDay& day) { return day.iso == iso; })) {
    problem = iso + " is in the comparison already";
  } else if (days_.size() >= mostCurveDays) {
    problem = "The comparison shows at most " + std::to_string(mostCurveDays) + " days: remove one to add " + iso;
  } else {
    const std::string key = KeyText(date);
    const DataLineLookup found = LookUpDataLine(key, dataFile_);
    std::vector<CurvePoint> valid = CurvePointsOf(WithOneMonth(PointsOfLookup(found, key, dataFile_), found.line));
    if (valid.empty()) {
      problem = iso + ": no data in " + QuotedName(dataFile_);
    } else {
      const auto at = std::find_if(days_.begin(), days_.end(), [&](const ComparedDay& day) { return day.iso > iso; });
      const int row = static_cast<int>(at - days_.begin());
      days_.insert(at, {iso, FreeStyle(), std::move(valid)});
      const std::string notes = Rebuild();
      dayList->setCurrentRow(row);
      if (notes.empty()) statusLine->setText(QString::fromStdString(iso + " added"));
      return "";
    }
  }
  statusLine->setText(QString::fromStdString(problem));
  return problem;
}

void ComparisonWindow::RemoveDay(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= days_.size()) return;
  const std::string iso = days_[static_cast<std::size_t>(row)].iso;
  days_.erase(days_.begin() + row);
  Command([this, &iso] {
    if (Rebuild().empty()) statusLine->setText(QString::fromStdString(iso + " removed"));
  });
  dayList->setCurrentRow(std::min(row, dayList->count() - 1));
}

void ComparisonWindow::Clear() {
  days_.clear();
  Command([this] { Rebuild(); });
}

std::vector<std::string> ComparisonWindow::Days() const {
  std::vector<std::string> isos;
  for (const ComparedDay& day : days_) isos.push_back(day.iso);
  return isos;
}

std::optional<std::size_t> ComparisonWindow::StyleOf(const std::string& iso) const {
  for (const ComparedDay& day : days_)
    if (day.iso == iso) return day.style;
  return std::nullopt;
}

std::size_t ComparisonWindow::FreeStyle() const {
  std::size_t style = 0;
  while (std::any_of(days_.begin(), days_.end(), [&](const ComparedDay& day) { return day.style == style; })) ++style;
  return style;
}

std::pair<Date, Date> ComparisonWindow::FileDays() const {
  std::optional<Date> first, last;
  try {
    ForEachDataKey(dataFile_, [&](std::string_view key) {
      const std::optional<Date> date = DateOfKey(key);
      if (!date || !IsGregorianDay(*date)) return;
      if (!first || *date < *first) first = date;
      if (!last || *date > *last) last = date;
    });
  } catch (const IoError&) {
    // A file that cannot be read offers the calendar's years; adding a day
    // then says why it has none.
  }
  if (!first) return {Date{firstCalendarYear, 1, 1}, Date{lastCalendarYear, 12, 31}};
  return {*first, *last};
}

void ComparisonWindow::RangeDateField() {
  const auto [first, last] = FileDays();
  const auto qdate = [](const Date& date) { return QDate(static_cast<int>(date.year), date.month, date.day); };
  dateEdit->setDateRange(qdate(first), qdate(last));
}

CurvesView ComparisonWindow::View() const {
  CurvesView view;
  if (const QVariant model = modelBox->currentData(); model.isValid()) view.model = CurveModel(model.toInt());
  const QVariant show = showBox->currentData();
  view.change = show.isValid() && show.toInt() == changeData;
  if (show.isValid() && !view.change) view.show = CurveSeries(show.toInt());
  return view;
}

void ComparisonWindow::SetView(const CurvesView& view) {
  modelBox->setCurrentIndex(view.model ? modelBox->findData(static_cast<int>(*view.model)) : 0);
  const int show = showBox->findData(view.change ? changeData : static_cast<int>(view.show));
  if (show >= 0) showBox->setCurrentIndex(show);
}

std::string ComparisonWindow::Rebuild() {
  const CurvesView view = View();
  CurvesFigure built(view);
  std::ostringstream notes;
  curves_.clear();
  const int row = dayList->currentRow();
  dayList->clear();
  for (std::size_t i = 0; i < days_.size(); ++i) {
    curves_.push_back(built.AddDay(days_[i].iso, days_[i].style, days_[i].valid, notes, ""));
  }
  figure->SetChart(built.Empty() ? ChartSpec{} : built.Chart(), days_.empty() ? noDayText : oneDayText);
  // Each day with the sample of its colour, dash and marker, as the legend
  // shows them.
  for (const ComparedDay& day : days_) {
    ChartSeries sample;
    sample.colour = SeriesColour(day.style);
    sample.dash = SeriesDash(day.style);
    sample.marker = SeriesMarker(day.style);
    dayList->addItem(new QListWidgetItem(SampleIcon(sample), QString::fromStdString(day.iso)));
  }
  dayList->setCurrentRow(std::min(row, dayList->count() - 1));
  // The player plays the days' curves; in the change view, their par curves.
  CurvesView played = view;
  played.change = false;
  player->SetView(played);
  std::vector<PlayerFixedDay> fixed;
  for (std::size_t i = 0; i < days_.size(); ++i) fixed.push_back({days_[i].iso, days_[i].style, days_[i].valid});
  player->SetFixedDays(fixed);
  // A day that the model cannot fit says so, as termfit curves does.
  std::string said = notes.str();
  if (!said.empty() && said.back() == '\n') said.pop_back();
  const std::string unfitted = said;
  // Else what the pointer, where it stays, points at in the new figure.
  if (said.empty()) said = StatusAt(pointer_);
  statusLine->setText(QString::fromStdString(said));
  return unfitted;
}

std::vector<std::pair<std::string, std::string>> ComparisonWindow::Texts() const {
  std::string drawn;
  for (const ComparedDay& day : days_) drawn += (drawn.empty() ? "" : ",") + day.iso;
  return CurvesTexts(View(), figure->Chart().title, drawn, dataFile_);
}

std::string ComparisonWindow::NothingToSave() const {
  if (player->ShowsFrame()) return "";
  if (days_.empty()) return "No day to save: add one with the date field, or with Ctrl+D in the main window";
  if (figure->Chart().series.empty()) return "No change to save: the change from the first day needs a second day";
  return "";
}

std::string ComparisonWindow::SuggestedFileName() const {
  const CurvesView view = View();
  std::string name = "curves";
  if (player->ShowsFrame()) name = "frame-" + player->CurrentDay() + "-" + name;
  if (view.model) name += std::string("-") + CurveModelName(*view.model);
  name += std::string("-") + ViewName(view);
  for (const ComparedDay& day : days_) name += "-" + day.iso;
  return name + ".png";
}

void ComparisonWindow::SaveFigureTo(const std::string& path, double dotsPerInch) const {
  if (const std::string nothing = NothingToSave(); !nothing.empty()) throw IoError(nothing);
  const std::string format = FileSuffix(path);
  const std::vector<std::string> raster = WritableImageFormats();
  if (format != "svg" && format != "pdf" && std::find(raster.begin(), raster.end(), format) == raster.end())
    throw IoError("cannot save the figure as " + QuotedName(path) + ": its suffix names neither svg, pdf nor an " +
                  "image format Qt writes");
  if (dotsPerInch != layoutDotsPerInch && (format == "svg" || format == "pdf"))
    throw IoError("cannot save the figure as " + QuotedName(path) + " at " +
                  QString::number(dotsPerInch).toStdString() + " dpi: " + format + " is resolution-free");
  // The player's frame while it shows one, else the figure.
  ImageSize size{figure->width(), figure->height()};
  if (player->ShowsFrame()) size = {playerView->width(), playerView->height()};
  size.dotsPerInch = dotsPerInch;
  if (!size.Drawable())
    throw IoError("cannot save the figure as " + QuotedName(path) + " at " +
                  QString::number(dotsPerInch).toStdString() + " dpi: it would be " +
                  std::to_string(size.DrawnWidth()) + " x " + std::to_string(size.DrawnHeight()) +
                  " pixels; a raster figure has at most " + std::to_string(mostRasterSide) + " a side and " +
                  std::to_string(mostRasterPixels) + " in all");
  const std::string bytes =
      player->ShowsFrame() ? player->EncodedFrame(format, size) : EncodeChart(figure->Chart(), size, format, Texts());
  SaveWhole(path, bytes, "the figure");
}

std::string ComparisonWindow::DataText() const {
  const std::vector<const ChartSeries*> daySeries = figure->DaySeries();
  if (daySeries.empty()) return "";
  const CurvesView view = View();
  const int decimals = view.change ? 2 : view.show == CurveSeries::discount ? 6 : 4;
  std::string text = "Date\tTerm in years\t" + figure->Chart().valueTitle + " (" + SourceWords(view) + ")\n";
  for (const ChartSeries* series : daySeries) {
    const std::size_t day = DayOfSeries(*series);
    for (const ChartPoint& point : series->points) {
      const double value = curves_[day] ? curves_[day](point.x) : point.y;
      text += days_[day].iso + "\t" + FifteenDigits(point.x) + "\t" +
              (std::isfinite(value) ? QString::number(value, 'f', decimals).toStdString() : std::string()) + "\n";
    }
  }
  return text;
}

std::size_t ComparisonWindow::DayOfSeries(const ChartSeries& series) const {
  for (std::size_t day = 0; day < days_.size(); ++day)
    if (series.name.compare(0, days_[day].iso.size(), days_[day].iso) == 0) return day;
  return days_.size();
}

std::string ComparisonWindow::StatusAt(QPoint at) const {
  const ChartLayout& layout = figure->Layout();
  if (days_.empty() || at.x() < layout.left || at.x() > layout.right || at.y() < layout.top || at.y() > layout.bottom)
    return "";
  // The nearest point on the screen among the days' points.
  const QPointF pointer(at.x() + 0.5, at.y() + 0.5);
  double nearest = std::numeric_limits<double>::infinity();
  const ChartSeries* nearestSeries = nullptr;
  ChartPoint nearestPoint;
  for (const ChartSeries* series : figure->DaySeries()) {
    for (const ChartPoint& point : series->points) {
      const QPointF offset = layout.ExactAt(point.x, point.y) - pointer;
      const double distance = QPointF::dotProduct(offset, offset);
      if (distance < nearest) {
        nearest = distance;
        nearestSeries = series;
        nearestPoint = point;
      }
    }
  }
  if (nearestSeries == nullptr) return "";
  double years = layout.xFirst + (at.x() - layout.left) * (layout.xLast - layout.xFirst) /
                                     static_cast<double>(layout.right - layout.left);
  // Within a pixel of the day's shortest or longest term the pointer is on
  // it: the day's end point stands on the pixel nearest its term.
  const double shortest = nearestSeries->points.front().x;
  const double longest = nearestSeries->points.back().x;
  const double pixel = (layout.xLast - layout.xFirst) / static_cast<double>(layout.right - layout.left);
  if (years < shortest && years > shortest - pixel) years = shortest;
  if (years > longest && years < longest + pixel) years = longest;
  return StatusText(*nearestSeries, nearestPoint, years);
}

std::string ComparisonWindow::StatusAtPoint(std::size_t series, std::size_t point) const {
  const std::vector<const ChartSeries*> daySeries = figure->DaySeries();
  if (series >= daySeries.size() || point >= daySeries[series]->points.size()) return "";
  const ChartPoint& chosen = daySeries[series]->points[point];
  return StatusText(*daySeries[series], chosen, chosen.x);
}

std::string ComparisonWindow::StatusText(const ChartSeries& series, const ChartPoint& point, double years) const {
  const std::size_t day = DayOfSeries(series);
  if (day >= days_.size()) return "";
  const CurvesView view = View();
  double value = std::numeric_limits<double>::quiet_NaN();
  if (years >= series.points.front().x && years <= series.points.back().x)
    value = curves_[day] ? curves_[day](years) : JoinedValue(series.points, years);
  std::string source = view.model                                     ? ModelWords(*view.model)
                       : view.change || view.show == CurveSeries::par ? "joined"
                                                                      : "bootstrapped";
  if (view.change) source += " change";
  if (!view.change && view.show != CurveSeries::par) source += std::string(" ") + NameOf(view.show);
  return days_[day].iso + ", " + TermText(point.x) + ": " + ValueText(view, point.y) + "   \u2014   " + source +
         " at " + QString::number(years, 'f', 2).toStdString() + " years: " + ValueText(view, value);
}

void ComparisonWindow::OnSaveFigure() {
  Command([this] {
    if (const std::string nothing = NothingToSave(); !nothing.empty()) {
      statusLine->setText(QString::fromStdString(nothing));
      return;
    }
    const std::string path = AskSaveFileName("Save Figure", SuggestedFileName(),
                                             {"PNG image (*.png)", "SVG image (*.svg)", "PDF document (*.pdf)"}, this);
    if (path.empty()) return;
    if (FileSuffix(path) == "svg" || FileSuffix(path) == "pdf") {
      SaveFigureTo(path);
      return;
    }
    // A raster picture at the resolution chosen, the screen's density first.
    const int screen = static_cast<int>(std::lround(layoutDotsPerInch * figure->devicePixelRatioF()));
    const std::optional<int> dotsPerInch =
        AskWholeNumber("Save Figure", "Resolution in dots per inch:", screen, fewestDotsPerInch, mostDotsPerInch, this);
    if (dotsPerInch) SaveFigureTo(path, *dotsPerInch);
  });
}

void ComparisonWindow::OnCopyData() {
  Command([this] {
    const std::string text = DataText();
    if (!text.empty()) QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  });
}

void ComparisonWindow::OnAddDate() {
  Command([this] {
    const QDate date = dateEdit->date();
    AddDay(Date{date.year(), date.month(), date.day()});
    // The next date can be typed from its year on at once.
    if (dateEdit->hasFocus()) dateEdit->setSelectedSection(QDateTimeEdit::YearSection);
  });
}

bool ComparisonWindow::eventFilter(QObject* watched, QEvent* event) {
  // Reached from the keyboard, the field takes a date typed from its year
  // on ("1990-06-29"); a click chooses the part clicked.
  if (watched == dateEdit && event->type() == QEvent::FocusIn) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
      QMetaObject::invokeMethod(
          dateEdit, [this] { dateEdit->setSelectedSection(QDateTimeEdit::YearSection); }, Qt::QueuedConnection);
  }
  if (watched == dateEdit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // A dash typed just after a full year or month, where the field has
    // moved on to the next part by itself, is the one it stands for (in
    // yyyy-MM-dd the month begins at 5, the day at 8).
    const QLineEdit* text = dateEdit->findChild<QLineEdit*>();
    if (key == Qt::Key_Minus && text != nullptr && (text->cursorPosition() == 5 || text->cursorPosition() == 8))
      return true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      OnAddDate();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ComparisonWindow::showEvent(QShowEvent* event) {
  RangeDateField();
  QWidget::showEvent(event);
}

void ComparisonWindow::closeEvent(QCloseEvent* event) {
  KeepGeometry();
  QWidget::closeEvent(event);
}

void ComparisonWindow::KeepGeometry() const { Settings().setValue(geometryKey, saveGeometry()); }
