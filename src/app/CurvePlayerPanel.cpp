// The curve player of the comparison window: its controls, the fitting of
// its span on worker threads, Play and the keys.
#include "app/CurvePlayerPanel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QSettings>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ChartOutput.h"
#include "platform/Errors.h"
#include "platform/MessageBox.h"

namespace {

const char* const caption = "Comparison \u2014 Term Structure of Interest Rates";

// Where QSettings keeps the speed and the trail.
const char* const speedKey = "player/speed";
const char* const trailKey = "player/trail";

// The speeds, in the order of the box: days with data a second, then a
// week and a month a step.
struct Speed {
  // Also the value stored under speedKey: BuildLayout looks the saved speed up by this text, so a
  // reworded entry sends users who had chosen it back to defaultSpeed.
  const char* text;
  Every every;
  double framesPerSecond;
};
// The box's index is used directly as the index here. StepOfSpeed and FramesPerSecond clamp it to
// 0..7, so a row added or removed needs those bounds changed too.
const Speed speeds[] = {
    {"5 days a second", Every::day, 5},     {"10 days a second", Every::day, 10},
    {"25 days a second", Every::day, 25},   {"50 days a second", Every::day, 50},
    {"100 days a second", Every::day, 100}, {"250 days a second", Every::day, 250},
    {"A week a step", Every::week, 25},     {"A month a step", Every::month, 10},
};
// An index counted from zero, taken when no speed is saved or the saved text matches no row.
constexpr int defaultSpeed = 3;  // 50 days a second

// The trails, in the order of Trail.
const char* const trailItems[] = {"No trail", "1 week", "1 month", "1 year"};

// How often Play looks at the clock: the frames never come faster.
constexpr int tickMilliseconds = 10;

QSettings Settings() { return QSettings("termstructure", "termstructure"); }

QDate QDateOf(const Date& date) { return QDate(static_cast<int>(date.year), date.month, date.day); }
Date DateOf(const QDate& date) { return {date.year(), date.month(), date.day()}; }

}  // namespace

PlayerFrameView::PlayerFrameView(QWidget* parent) : QWidget(parent) {
  // Focus comes by click as well as by Tab; without it the view would receive no key presses for
  // the panel's event filter to see.
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(200, 200);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PlayerFrameView::SetFrame(QImage frame) {
  frame_ = std::move(frame);
  update();
}

// Resized is posted to the event loop, not emitted during painting, because its handler in the
// panel ends in SetFrame, which would replace frame_ while it is being drawn. Until then the old
// frame is painted over the white ground, which also shows where there is no frame.
void PlayerFrameView::paintEvent(QPaintEvent*) {
  // On a screen of another density (the window moved there) the frame is
  // drawn afresh at its ratio.
  if (!frame_.isNull() && frame_.devicePixelRatio() != devicePixelRatioF())
    QTimer::singleShot(0, this, [this] { emit Resized(); });
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.drawImage(0, 0, frame_);
  if (!hasFocus()) return;
  painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
  // A one-pixel outline is drawn at left + width, so the rectangle is made one smaller: in a view
  // 200 wide the right edge falls on column 199, the last one visible.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PlayerFrameView::resizeEvent(QResizeEvent*) { emit Resized(); }

CurvePlayerPanel::CurvePlayerPanel(std::string dataFile, PlayerFrameView* frameView, QWidget* parent)
    : QWidget(parent), dataFile_(std::move(dataFile)), frameView_(frameView) {
  // The layout comes first: the connections need its widgets, and restoring the saved speed and
  // trail before any handler is attached neither writes the settings back nor draws.
  BuildLayout();
  ConnectEvents();
  setEnabled(false);
}

CurvePlayerPanel::~CurvePlayerPanel() = default;

void CurvePlayerPanel::BuildLayout() {
  fromEdit = new QDateEdit(this);
  toEdit = new QDateEdit(this);
  for (QDateEdit* edit : {fromEdit, toEdit}) {
    edit->setDisplayFormat("yyyy-MM-dd");
    edit->setCalendarPopup(true);
  }
  slider = new QSlider(Qt::Horizontal, this);
  slider->setSingleStep(1);
  playButton = new QPushButton("&Play", this);
  speedBox = new QComboBox(this);
  for (const Speed& speed : speeds) speedBox->addItem(speed.text);
  trailBox = new QComboBox(this);
  for (const char* item : trailItems) trailBox->addItem(item);
  statusLabel = new QLabel(this);
  // Right of the slider, as wide as its longest texts, so that the day, the
  // fitting's progress and why nothing plays are read whole.
  const QFontMetrics metrics = statusLabel->fontMetrics();
  statusLabel->setMinimumWidth(std::max(metrics.horizontalAdvance("Fitting the span: 00000 of 00000 days"),
                                        metrics.horizontalAdvance("No day with data from 0000-00-00 to 0000-00-00")));

  const QSettings settings = Settings();
  const int speed = speedBox->findText(settings.value(speedKey).toString());
  speedBox->setCurrentIndex(speed >= 0 ? speed : defaultSpeed);
  const std::string trail = settings.value(trailKey).toString().toStdString();
  // The trail is saved by its entry in trailNames, not by the text in the box, so the items can be
  // reworded freely. A missing or unknown name leaves the first item, "No trail".
  for (int i = 0; i < static_cast<int>(std::size(trailNames)); ++i)
    if (trail == trailNames[i]) trailBox->setCurrentIndex(i);

  // The slider and the status; under them Play, the span, the speed and
  // the trail.
  const auto labelled = [this](const char* text, QWidget* buddy) {
    auto* label = new QLabel(text, this);
    label->setBuddy(buddy);
    return label;
  };
  auto* controls = new QHBoxLayout;
  controls->addWidget(playButton);
  controls->addWidget(labelled("&From", fromEdit));
  controls->addWidget(fromEdit);
  controls->addWidget(labelled("T&o", toEdit));
  controls->addWidget(toEdit);
  controls->addWidget(labelled("Sp&eed", speedBox));
  controls->addWidget(speedBox);
  controls->addWidget(labelled("Tra&il", trailBox));
  controls->addWidget(trailBox);
  controls->addStretch(1);
  auto* sliderRow = new QHBoxLayout;
  sliderRow->addWidget(slider, 1);
  sliderRow->addWidget(statusLabel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(sliderRow);
  layout->addLayout(controls);
}

void CurvePlayerPanel::ConnectEvents() {
  poll_.setInterval(50);
  // The progress is polled on the user-interface thread, so labels, slider and scene are touched
  // there and not by the fitting threads.
  connect(&poll_, &QTimer::timeout, this, [this] { Command([this] { CheckSpan(); }); });
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(tickMilliseconds);
  connect(&timer_, &QTimer::timeout, this, [this] { Command([this] { Tick(); }); });
  connect(playButton, &QPushButton::clicked, this, [this] { HandleKey(Qt::Key_Space); });
  connect(slider, &QSlider::valueChanged, this, [this](int value) {
    // Slider value 0 is the first day played, not the first day held: with FirstPlayed() at 250,
    // value 3 shows day 253.
    if (span_ && spanReady_) Command([&] { ShowDay(span_->FirstPlayed() + static_cast<std::size_t>(value)); });
  });
  // Otherwise the next tick would pull the handle away from the user's hand.
  connect(slider, &QSlider::sliderPressed, this, [this] { Pause(); });
  for (QDateEdit* edit : {fromEdit, toEdit})
    connect(edit, &QDateEdit::editingFinished, this, [this] { Command([this] { StartSpan(); }); });
  connect(speedBox, &QComboBox::currentIndexChanged, this, [this] {
    KeepSettings();
    if (Playing()) Play();  // from the day shown at the new speed
  });
  connect(trailBox, &QComboBox::currentIndexChanged, this, [this] {
    KeepSettings();
    Command([this] {
      RebuildScene();
      DrawFrame();
    });
  });
  connect(frameView_, &PlayerFrameView::Resized, this, [this] { Command([this] { DrawFrame(); }); });
  slider->installEventFilter(this);
  frameView_->installEventFilter(this);
}

// Exceptions must not pass through Qt's event loop, so handlers that may throw run their work
// through here. Play stops before the box opens, so later ticks cannot raise the same error again
// behind it.
void CurvePlayerPanel::Command(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& error) {
    Pause();
    ShowMessageBox(caption, MessageOf(error));
  }
}

void CurvePlayerPanel::KeepSettings() const {
  QSettings settings = Settings();
  settings.setValue(speedKey, speedBox->currentText());
  settings.setValue(trailKey, trailNames[std::clamp(trailBox->currentIndex(), 0, 3)]);
}

Trail CurvePlayerPanel::CurrentTrail() const { return static_cast<Trail>(std::clamp(trailBox->currentIndex(), 0, 3)); }

void CurvePlayerPanel::SetActive(bool active) {
  active_ = active;
  setEnabled(active);
  // Switching off keeps the span, the day shown and the date fields. A fitting under way goes on
  // and is still polled; only the drawing waits, since DrawFrame returns while the player is off.
  if (!active) {
    Pause();
    return;
  }
  Command([this] {
    if (!fileRead_) {
      // If the reading throws, fileRead_ stays false and the next activation tries again.
      fileDays_ = ReadPlayerDays(dataFile_, std::nullopt, std::nullopt);
      fileRead_ = true;
      if (fileDays_.empty()) throw PlatformError("no day with data in the data file to play");
      for (QDateEdit* edit : {fromEdit, toEdit})
        edit->setDateRange(QDateOf(fileDays_.front().date), QDateOf(fileDays_.back().date));
      // Set after the range, because a date edit forces its date into the range it has at that
      // moment. Setting dates from code does not emit editingFinished, so the span is started
      // once, below.
      fromEdit->setDate(QDateOf(fileDays_.front().date));
      toEdit->setDate(QDateOf(fileDays_.back().date));
    }
    // A span kept from before draws its frame afresh: days may have been
    // added and the view resized while the player was off.
    if (span_)
      DrawFrame();
    else
      StartSpan();
  });
}

void CurvePlayerPanel::SetView(const CurvesView& view) {
  // Compared before view_ is overwritten. A view that differs in none of these three keeps the
  // fitted span; without a span the new view simply waits for the next StartSpan.
  const bool changed = !(view.model == view_.model && view.constraints == view_.constraints && view.show == view_.show);
  view_ = view;
  if (changed && span_) Command([this] { StartSpan(); });
}

void CurvePlayerPanel::SetFixedDays(const std::vector<PlayerFixedDay>& days) {
  fixedDays_ = days;
  // While the span is being fitted the days are only stored; CheckSpan builds the scene with them
  // when it is ready.
  if (span_ && spanReady_)
    Command([this] {
      RebuildScene();
      DrawFrame();
    });
}

void CurvePlayerPanel::StartSpan() {
  if (!fileRead_ || fileDays_.empty()) return;
  Pause();
  // The fields may be filled in either order: from 2020-05-01 to 2020-01-01 plays January to May.
  const Date from = DateOf(std::min(fromEdit->date(), toEdit->date()));
  const Date to = DateOf(std::max(fromEdit->date(), toEdit->date()));
  // The days of the span and of the year before it, which the longest
  // trail reaches.
  const Date leadStart = TrailStart(from, Trail::year);
  std::vector<PlayerDay> days;
  std::copy_if(fileDays_.begin(), fileDays_.end(), std::back_inserter(days),
               [&](const PlayerDay& day) { return day.date > leadStart && day.date <= to; });
  // Read before the reset, since CurrentDay has nothing to look up once span_ is gone.
  const std::string previous = CurrentDay();
  span_.reset();
  spanReady_ = false;
  const std::size_t first = days.empty() ? 0 : DayAtOrNear(days, from, true);
  // The list may hold days of the lead year alone. Then even the day found lies before `from`, and
  // there is nothing to play although the list is not empty.
  if (days.empty() || days[first].date < from) {
    statusLabel->setText("No day with data from " + QString::fromStdString(IsoText(from)) + " to " +
                         QString::fromStdString(IsoText(to)));
    frameView_->SetFrame(QImage());
    return;
  }
  const unsigned threads = static_cast<unsigned>(std::max(1, QThread::idealThreadCount()));
  // The days are moved into the span, so from here on they are read through span_->Days(); `first`
  // remains a valid index into them.
  span_ = std::make_unique<PlayerSpan>(std::move(days), first, view_, dataFile_, threads);
  // The day shown stays where the new span holds it.
  current_ = first;
  if (const std::optional<Date> day = ParseIsoDate(previous); day && *day >= from && *day <= to)
    current_ = DayAtOrNear(span_->Days(), *day, true);
  // Checked at once, so that the status changes without waiting for the first poll, and a span
  // that is already fitted needs no polling.
  CheckSpan();
  if (!spanReady_) poll_.start();
}

void CurvePlayerPanel::CheckSpan() {
  if (!span_ || spanReady_) return;
  const std::size_t drawn = span_->DaysDrawn();
  // Counts the lead days too, so the total in the status can exceed the number of days on the
  // slider.
  const std::size_t all = span_->Days().size();
  if (drawn < all) {
    statusLabel->setText(QString("Fitting the span: %1 of %2 days").arg(drawn).arg(all));
    return;
  }
  poll_.stop();
  // Set before the calls below, because RebuildScene and ShowDay return at once while it is false.
  spanReady_ = true;
  RebuildScene();
  // A new range can move the slider's value; the signal would then show that day and overwrite
  // current_ before the last line uses it.
  const QSignalBlocker blocker(slider);
  // With 300 days held and the first played at 250, the slider runs from 0 to 49.
  slider->setRange(0, static_cast<int>(all - 1 - span_->FirstPlayed()));
  slider->setPageStep(21);
  ShowDay(current_);
}

void CurvePlayerPanel::WaitForSpan() {
  if (!span_) return;
  // Blocks the calling thread, then finishes through CheckSpan directly instead of leaving it to
  // the timer.
  span_->Wait();
  CheckSpan();
}

// The scene does not depend on the day shown, so Play reuses it for its frames. It must be rebuilt
// when the span, the trail or the fixed days change.
void CurvePlayerPanel::RebuildScene() {
  if (!span_ || !spanReady_) return;
  std::vector<FixedDay> fixed;
  for (const PlayerFixedDay& day : fixedDays_) fixed.push_back({day.iso, day.index, DrawDay(view_, day.valid)});
  scene_ = SceneOf(*span_, CurrentTrail(), std::move(fixed));
}

std::string CurvePlayerPanel::CurrentDay() const {
  if (!span_ || current_ >= span_->Days().size()) return "";
  return IsoText(span_->Days()[current_].date);
}

void CurvePlayerPanel::ShowDay(std::size_t index) {
  if (!span_ || !spanReady_) return;
  // Keeps the lead days off the screen and lets callers step past the end: HandleKey passes
  // current_ + 1 even on the last day.
  current_ = std::clamp(index, span_->FirstPlayed(), span_->Days().size() - 1);
  // Without the blocker, moving the slider would call ShowDay again through valueChanged and draw
  // the frame twice.
  const QSignalBlocker blocker(slider);
  slider->setValue(static_cast<int>(current_ - span_->FirstPlayed()));
  statusLabel->setText(QString::fromStdString(CurrentDay()));
  DrawFrame();
}

void CurvePlayerPanel::DrawFrame() {
  if (!span_ || !spanReady_ || !active_) return;
  const double ratio = frameView_->devicePixelRatioF();
  frameView_->SetFrame(PlayerFrameImage(*span_, current_, scene_, frameView_->width(), frameView_->height(), ratio));
}

// Painted anew at the size asked for, not copied from the view, so the result does not depend on
// how large the window is. It reads span_ unchecked: ShowsFrame must hold.
std::string CurvePlayerPanel::EncodedFrame(const std::string& format, const ImageSize& size) const {
  return EncodeChart(
      size.width, size.height, format,
      [&](QPainter& painter) { PaintPlayerFrame(painter, *span_, current_, scene_, size.width, size.height); },
      FrameTexts(*span_, current_, scene_), QSizeF(), size.Ratio());
}

Every CurvePlayerPanel::StepOfSpeed() const { return speeds[std::clamp(speedBox->currentIndex(), 0, 7)].every; }

double CurvePlayerPanel::FramesPerSecond() const {
  return speeds[std::clamp(speedBox->currentIndex(), 0, 7)].framesPerSecond;
}

void CurvePlayerPanel::Play() {
  if (!span_ || !spanReady_) return;
  // From the end, Play starts again at the beginning.
  if (current_ + 1 >= span_->Days().size()) current_ = span_->FirstPlayed();
  // Holds indices into the span's days, beginning with the day shown. Calling Play while playing
  // rebuilds the list and restarts the clock together, which a change of speed needs: Tick derives
  // its position from the time since the start and the current rate.
  playFrames_ = FrameDays(span_->Days(), current_, span_->Days().size() - 1, StepOfSpeed());
  clock_.start();
  timer_.start();
  playButton->setText("&Pause");
}

void CurvePlayerPanel::Pause() {
  timer_.stop();
  playButton->setText("&Play");
}

void CurvePlayerPanel::Tick() {
  const double seconds = static_cast<double>(clock_.nsecsElapsed()) / 1e9;
  // The frame follows from the time elapsed, not from a count of ticks, so slow drawing skips days
  // instead of slowing Play. At 50 frames a second, 0.25 seconds give 12.5, hence playFrames_[12].
  const std::size_t frame = static_cast<std::size_t>(std::floor(seconds * FramesPerSecond()));
  if (frame >= playFrames_.size()) {
    // The last tick may have jumped over the final frame, so it is shown explicitly before
    // stopping.
    ShowDay(playFrames_.back());
    Pause();
    return;
  }
  // Slow speeds have many ticks to a frame, 20 at 5 frames a second, and only the first of them
  // needs to draw.
  if (playFrames_[frame] != current_) ShowDay(playFrames_[frame]);
}

bool CurvePlayerPanel::HandleKey(int key) {
  // Before the span is ready Space is claimed without effect; other keys go on to the widget that
  // has the focus.
  if (!span_ || !spanReady_) return key == Qt::Key_Space;
  const std::vector<PlayerDay>& days = span_->Days();
  switch (key) {
    case Qt::Key_Space:
      if (Playing())
        Pause();
      else
        Play();
      return true;
    case Qt::Key_Left:
      Pause();
      // The index is unsigned, so 0 - 1 would wrap to a huge number and be clamped to the last
      // day.
      ShowDay(current_ == 0 ? 0 : current_ - 1);
      return true;
    case Qt::Key_Right:
      Pause();
      ShowDay(current_ + 1);
      return true;
    case Qt::Key_PageUp:
      Pause();
      ShowDay(DayAtOrNear(days, MonthsFrom(days[current_].date, 1), true));
      return true;
    case Qt::Key_PageDown:
      Pause();
      ShowDay(DayAtOrNear(days, MonthsFrom(days[current_].date, -1), false));
      return true;
    case Qt::Key_Home:
      Pause();
      ShowDay(span_->FirstPlayed());
      return true;
    case Qt::Key_End:
      Pause();
      ShowDay(days.size() - 1);
      return true;
    default:
      return false;
  }
}

bool CurvePlayerPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == slider || watched == frameView_)) {
    const auto* press = static_cast<QKeyEvent*>(event);
    // Combinations with Ctrl, Alt or Shift are left to others, such as the Alt shortcuts of the
    // labels. The keypad's keys carry a modifier of their own and are let through.
    if (press->modifiers() == Qt::NoModifier || press->modifiers() == Qt::KeypadModifier) {
      bool handled = false;
      Command([&] { handled = HandleKey(press->key()); });
      // Consuming the event keeps the slider from acting on the same key as well, which would move
      // it a second time. If the command failed, `handled` is still false and the key is passed
      // on.
      if (handled) return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
