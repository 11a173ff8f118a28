#pragma once
// The state that all routines of the program share. Each thread has its own
// instance, AppState, so that termfit's workers can fit days side by side.
// AppState holds the numbers itself and points at the objects behind them
// (the Calendar object, the data file, the shade bitmap, the plot image),
// which a StateScope (plot/StateScope.h) owns: the window holds one for as
// long as it is open, and so do each termfit run, each of its workers and
// each test that uses the state. While no scope is installed, AppState is
// empty, its numbers zero and its pointers null.
#include <array>
#include <string>

#include "termdata/Points.h"

class Bitmap;
class Calendar;
class TImage;

// The lifetime kinds, as the index of the " LifeTimes " radio group. Any
// other value makes the model yield 0 and draws no overlay.
enum LifeTimeKind : int {
  Calibrate = 0,
  Single = 1,
  Uniform = 2,
  Linear = 3,
  QuarterCircle = 4,
};

// The number of lifetime kinds, the items of the " LifeTimes " group.
inline constexpr int lifeTimeKindCount = QuarterCircle + 1;

// The number of sub-lifetimes summed by the Uniform, Linear and QuarterCircle
// models and the number of bars drawn for them.
inline constexpr int lifeTimeSteps = 30;

// Pixel geometry of the plot, image coordinates with y growing downwards.
struct PlotFrame {
  int imageWidth = 0;
  int imageHeight = 0;
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  friend bool operator==(const PlotFrame&, const PlotFrame&) = default;
};

// The frame of an image of `width` x `height` pixels: left 43, top 25,
// bottom height - 67, and right pulled left from width - 9 until the plot
// width is a multiple of 6 (379 for a 393-pixel image).
PlotFrame MakePlotFrame(int width, int height);

// The shared state. The pointers are set, and their objects kept, by the
// StateScope installed on the thread.
struct TAppState {
  punten points;                          // the current data set, normalised
  double mtbf = 0.0;                      // tau, the lifetime parameter as a fraction of 360 months
  int kind = 0;                           // a LifeTimeKind
  double precision = 0.0;                 // sharpness of the closeness score
  PlotFrame frame;                        // set once at start-up
  std::array<bool, 10> enabled{};         // the enabled state EndBusy gives Button1..Button6
  Bitmap* shade = nullptr;                // the off-screen shade bitmap
  Calendar* dates = nullptr;              // the Calendar object
  TImage* image = nullptr;                // the plot image the drawing routines draw on
  const std::string* dataFile = nullptr;  // the data file the window reads
};

extern thread_local TAppState AppState;
