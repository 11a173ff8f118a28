#pragma once
// The curve player of the comparison window: the days of the data file
// played as the frames of CurvePlayer.h, with a slider over the span (or
// the span between two date fields), Play/Pause, steps by day and month, a
// speed and a trail, all from the keyboard; the speed and the trail kept in
// the settings.
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "figures/CurvePlayer.h"
#include "platform/ImageSize.h"

// The picture of the player's frame, painted at the widget's size in the
// screen's pixels; its keys go to the player.
class PlayerFrameView : public QWidget {
  Q_OBJECT
 public:
  explicit PlayerFrameView(QWidget* parent);
  // Shows `frame` (of the widget's size times its device pixel ratio).
  void SetFrame(QImage frame);
  // The frame shown.
  const QImage& Frame() const { return frame_; }

 signals:
  // The widget's size or its screen's density changed: the frame is to be
  // drawn afresh.
  void Resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage frame_;
};

// A fixed day of the comparison as the player takes it: its date, its
// valid points and its place in the comparison's list.
struct PlayerFixedDay {
  std::string iso;
  std::size_t index = 0;
  std::vector<CurvePoint> valid;
};

// The player's controls and its frame view. It reads the data file's days
// when first shown, fits the span under the view once on worker threads
// (the frames wait for that, the status saying how far it is) and then
// draws the frame of the slider's day.
class CurvePlayerPanel : public QWidget {
  Q_OBJECT
 public:
  // The player of the data file `dataFile`, its frames shown in `frameView`.
  CurvePlayerPanel(std::string dataFile, PlayerFrameView* frameView, QWidget* parent);
  ~CurvePlayerPanel() override;

  // The controls: the span's first and last day, the slider over its days,
  // Play/Pause, the speed, the trail and the status line.
  QDateEdit* fromEdit;
  QDateEdit* toEdit;
  QSlider* slider;
  QPushButton* playButton;
  QComboBox* speedBox;
  QComboBox* trailBox;
  QLabel* statusLabel;

  // Starts the player (reads the file, fits the span; a span kept from
  // before draws the frame afresh, with the days and the size of now) or
  // stops it.
  void SetActive(bool active);
  bool Active() const { return active_; }
  // The view of the comparison; a new one fits the span afresh.
  void SetView(const CurvesView& view);
  // The comparison's days, drawn on top of every frame.
  void SetFixedDays(const std::vector<PlayerFixedDay>& days);

  // The span fitted (null before, or while the file is unread).
  const PlayerSpan* Span() const { return span_.get(); }
  // Waits until the span is fitted and its frame shown (for tests).
  void WaitForSpan();
  // The day shown, YYYY-MM-DD ("" without a span).
  std::string CurrentDay() const;
  // The index of the day shown among the span's days.
  std::size_t Current() const { return current_; }
  // The trail chosen.
  Trail CurrentTrail() const;
  // The scene of the frames (its trail, fixed days and axis).
  const FrameScene& Scene() const { return scene_; }
  bool Playing() const { return timer_.isActive(); }
  // True while the player is on with its span fitted: its frame is shown.
  bool ShowsFrame() const { return active_ && span_ && spanReady_; }
  // The frame shown, laid out at `size` and encoded in `format` as `termfit
  // curves --from` writes it (EncodeChart), with its texts (FrameTexts).
  // Only while ShowsFrame. Throws what EncodeChart throws.
  std::string EncodedFrame(const std::string& format, const ImageSize& size) const;

  // The player's keys: Space plays or pauses, Left and Right step a day with
  // data, Page Down and Page Up a month back and on, Home and End to the
  // span's ends. True when `key` was one of them.
  bool HandleKey(int key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  void ConnectEvents();
  // Runs a command: an error that escapes it is shown in a message box.
  void Command(const std::function<void()>& work);
  // Fits the span between the date fields afresh.
  void StartSpan();
  // Once the span is fitted: its scene, the slider, the frame.
  void CheckSpan();
  void RebuildScene();
  // Shows day `index` of the span (clamped to the days played).
  void ShowDay(std::size_t index);
  void DrawFrame();
  void Play();
  void Pause();
  void Tick();
  // The frames a step of the speed plays, and their rate in frames a second.
  Every StepOfSpeed() const;
  double FramesPerSecond() const;
  void KeepSettings() const;

  std::string dataFile_;
  PlayerFrameView* frameView_;
  bool active_ = false;
  CurvesView view_;
  std::vector<PlayerFixedDay> fixedDays_;
  std::vector<PlayerDay> fileDays_;  // every day of the file, once read
  bool fileRead_ = false;
  std::unique_ptr<PlayerSpan> span_;
  bool spanReady_ = false;
  FrameScene scene_;
  std::size_t current_ = 0;
  QTimer poll_;   // watches the fitting of the span
  QTimer timer_;  // the frames of Play
  QElapsedTimer clock_;
  std::vector<std::size_t> playFrames_;  // the days Play shows, from the one it started at
};
