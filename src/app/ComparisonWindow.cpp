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
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

#include "ChartOutput.h"
#include "app/SavedFile.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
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

// The model's name in the texts a user reads.
const char* ModelWords(CurveModel model) { return InfoOf(model).words; }

QSettings Settings() { return QSettings("termstructure", "termstructure"); }

// `value` of the curve `show` as the status line writes it: a discount
// factor with four decimals, a rate in percent with two; NaN, beyond the
// terms of the day, so named.
std::string ValueText(CurveSeries show, double value) {
  if (!std::isfinite(value)) return "beyond the day's terms";
  if (show == CurveSeries::discount) return QString::number(value, 'f', 4).toStdString();
  return QString::number(value, 'f', 2).toStdString() + " %";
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

void CurvesFigureView::SetChart(ChartSpec chart) {
  chart_ = std::move(chart);
  Repaint();
}

void CurvesFigureView::Repaint() {
  picture_ = QImage(width(), height(), QImage::Format_RGB32);
  picture_.fill(Qt::white);
  QPainter painter(&picture_);
  if (chart_.series.empty()) {
    layout_ = ChartLayout{};
    painter.setPen(Qt::darkGray);
    painter.drawText(picture_.rect(), Qt::AlignCenter | Qt::TextWordWrap,
                     "No day yet: Ctrl+D in the main window adds the day it shows.");
  } else {
    layout_ = LayOutChart(chart_, width(), height());
    PaintChart(painter, chart_, layout_);
  }
  painter.end();
  update();
}

void CurvesFigureView::paintEvent(QPaintEvent*) {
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
  const ChartPoint& point = days[keyDay_]->points[keyPoint_];
  const QPointF at = layout_.At(point.x, point.y);
  update();
  emit PointerMoved(QPoint(static_cast<int>(at.x()), static_cast<int>(at.y())));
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
  saveButton = new QPushButton(QString::fromUtf8("&Save Figure\u2026"), this);
  copyButton = new QPushButton("&Copy Data", this);
  figureStack = new QStackedWidget(this);
  playerView = new PlayerFrameView(figureStack);
  figureStack->addWidget(figure);
  figureStack->addWidget(playerView);
  playerBox = new QGroupBox("Pla&yer", this);
  playerBox->setCheckable(true);
  playerBox->setChecked(false);
  player = new CurvePlayerPanel(dataFile_, playerView, playerBox);
  auto* playerLayout = new QVBoxLayout(playerBox);
  playerLayout->addWidget(player);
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

  auto* top = new QHBoxLayout;
  top->addWidget(figureStack, 1);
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
  connect(playerBox, &QGroupBox::toggled, this, [this](bool on) {
    figureStack->setCurrentWidget(on ? static_cast<QWidget*>(playerView) : figure);
    player->SetActive(on);
    if (on) player->slider->setFocus();
  });
  connect(figure, &CurvesFigureView::PointerMoved, this, [this](QPoint at) {
    pointer_ = at;
    statusLine->setText(QString::fromStdString(StatusAt(at)));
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
  days_.erase(days_.begin() + row);
  Command([this] { Rebuild(); });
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
  if (const QVariant show = showBox->currentData(); show.isValid()) view.show = CurveSeries(show.toInt());
  return view;
}

void ComparisonWindow::SetView(const CurvesView& view) {
  modelBox->setCurrentIndex(view.model ? modelBox->findData(static_cast<int>(*view.model)) : 0);
  if (const int show = showBox->findData(static_cast<int>(view.show)); show >= 0) showBox->setCurrentIndex(show);
}

std::string ComparisonWindow::Rebuild() {
  const CurvesView view = View();
  CurvesFigure built(view, dataFile_);
  std::ostringstream notes;
  curves_.clear();
  const int row = dayList->currentRow();
  dayList->clear();
  for (std::size_t i = 0; i < days_.size(); ++i) {
    curves_.push_back(built.AddDay(days_[i].iso, days_[i].style, days_[i].valid, notes, ""));
  }
  figure->SetChart(built.Empty() ? ChartSpec{} : built.Chart());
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
  player->SetView(view);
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

void ComparisonWindow::SaveFigureTo(const std::string& path) const {
  if (days_.empty()) throw IoError("no day to save: the comparison is empty");
  const std::string format = FileSuffix(path);
  const std::vector<std::string> raster = WritableImageFormats();
  if (format != "svg" && format != "pdf" && std::find(raster.begin(), raster.end(), format) == raster.end())
    throw IoError("cannot save the figure as " + QuotedName(path) + ": its suffix names neither svg, pdf nor an " +
                  "image format Qt writes");
  const std::string bytes = EncodeChart(figure->Chart(), ImageSize{figure->width(), figure->height()}, format, Texts());
  SaveWhole(path, bytes, "the figure");
}

std::string ComparisonWindow::DataText() const {
  if (days_.empty()) return "";
  const CurvesView view = View();
  std::string text = "Date\tTerm in years\tYield in %";
  if (view.model) text += std::string("\t") + ModelWords(*view.model) + " yield in %";
  text += "\n";
  for (const ComparedDay& day : days_) {
    std::optional<CurveFit> fit;
    if (view.model) fit = FitCurve(*view.model, day.valid, {}, view.constraints);
    for (const CurvePoint& point : day.valid) {
      text += day.iso + "\t" + FifteenDigits(point.years) + "\t" + FifteenDigits(point.rate);
      if (view.model) text += "\t" + (fit ? FifteenDigits(CurveRate(*fit, point.years)) : std::string());
      text += "\n";
    }
  }
  return text;
}

std::string ComparisonWindow::StatusAt(QPoint at) const {
  const ChartLayout& layout = figure->Layout();
  if (days_.empty() || at.x() < layout.left || at.x() > layout.right || at.y() < layout.top || at.y() > layout.bottom)
    return "";
  // The nearest point on the screen among the days' points, whose series
  // are the named ones, one a day in the order of the days.
  const QPointF pointer(at.x() + 0.5, at.y() + 0.5);
  double nearest = std::numeric_limits<double>::infinity();
  std::size_t nearestDay = 0;
  const ChartSeries* nearestSeries = nullptr;
  ChartPoint nearestPoint;
  const std::vector<const ChartSeries*> daySeries = figure->DaySeries();
  for (std::size_t day = 0; day < daySeries.size(); ++day) {
    for (const ChartPoint& point : daySeries[day]->points) {
      const QPointF offset = layout.ExactAt(point.x, point.y) - pointer;
      const double distance = QPointF::dotProduct(offset, offset);
      if (distance < nearest) {
        nearest = distance;
        nearestDay = day;
        nearestSeries = daySeries[day];
        nearestPoint = point;
      }
    }
  }
  if (nearestSeries == nullptr) return "";
  const CurvesView view = View();
  double years = layout.xFirst + (at.x() - layout.left) * (layout.xLast - layout.xFirst) /
                                     static_cast<double>(layout.right - layout.left);
  const std::vector<CurvePoint>& valid = days_[nearestDay].valid;
  // Within a pixel of the day's shortest or longest term the pointer is on
  // it: the day's end point stands on the pixel nearest its term.
  const double pixel = (layout.xLast - layout.xFirst) / static_cast<double>(layout.right - layout.left);
  if (years < valid.front().years && years > valid.front().years - pixel) years = valid.front().years;
  if (years > valid.back().years && years < valid.back().years + pixel) years = valid.back().years;
  double value = std::numeric_limits<double>::quiet_NaN();
  if (years >= valid.front().years && years <= valid.back().years)
    value = curves_[nearestDay] ? curves_[nearestDay](years) : JoinedValue(nearestSeries->points, years);
  std::string source = view.model ? ModelWords(*view.model) : view.show == CurveSeries::par ? "joined" : "bootstrapped";
  if (view.show != CurveSeries::par) source += std::string(" ") + NameOf(view.show);
  return days_[nearestDay].iso + ", " + TermText(nearestPoint.x) + ": " + ValueText(view.show, nearestPoint.y) +
         "   \u2014   " + source + " at " + QString::number(years, 'f', 2).toStdString() +
         " years: " + ValueText(view.show, value);
}

void ComparisonWindow::OnSaveFigure() {
  Command([this] {
    if (days_.empty()) return;
    const std::string path = AskSaveFileName("Save Figure", "curves.png",
                                             {"PNG image (*.png)", "SVG image (*.svg)", "PDF document (*.pdf)"}, this);
    if (!path.empty()) SaveFigureTo(path);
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
  });
}

bool ComparisonWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dateEdit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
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
