#pragma once
// The state that all routines of the program share. There is exactly one
// instance, AppState, for the life of the program; start-up fills it.
#include <array>

#include "termdata/Points.h"

class Bitmap;
class Datering;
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

struct TAppState {
  punten points;                   // the current data set, normalised
  double mtbf = 0.0;               // tau, the lifetime parameter as a fraction of 360 months
  int kind = 0;                    // a LifeTimeKind
  double precision = 0.0;          // sharpness of the closeness score
  PlotFrame frame;                 // set once at start-up
  std::array<bool, 10> enabled{};  // the enabled state EndBusy gives Button1..Button6
  Bitmap* shade = nullptr;         // the off-screen shade bitmap, kept until the process ends
  Datering* dates = nullptr;       // the one Datering object, kept until the process ends
  TImage* image = nullptr;         // the plot image the drawing routines draw on
};

extern TAppState AppState;
