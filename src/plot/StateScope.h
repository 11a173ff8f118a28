#pragma once
// The owner of what the shared state points at: the Calendar object, the
// data file, the shade bitmap and the plot image of one window, one termfit
// run or one of its workers, or one test.
#include <memory>
#include <string>

#include "calendar/Calendar.h"
#include "platform/Bitmap.h"
#include "state/AppState.h"
#include "termdata/TermData.h"

class TImage;

// What a scope serves: reading and fitting days, or drawing them too. Only a
// scope that draws makes the plot image, a widget, which needs the
// QApplication; the shade bitmap needs none until it is drawn on.
enum class StateUse { Fit, Draw };

// While it lives, this thread's AppState is a state of its own: empty and
// zero as at program load, with AppState.dates, dataFile and shade pointing
// at the scope's objects and, for Draw, AppState.image at its plot image.
// When it ends, AppState is again what it was when the scope was made.
// Scopes of one thread end in the reverse order of their making (a member,
// or a local of the routine that uses the state).
class StateScope {
 public:
  // `dataFile` is the file the window reads (DataFile in Unit1). The plot
  // image of Draw has TImage's default size and no parent until its user
  // places it; the shade bitmap is 0 x 0 until StartPlot sizes it.
  explicit StateScope(StateUse use = StateUse::Fit, std::string dataFile = dataFileName);
  ~StateScope();
  StateScope(const StateScope&) = delete;
  StateScope& operator=(const StateScope&) = delete;

  Calendar& Dates() { return dates_; }
  Bitmap& Shade() { return shade_; }
  // The plot image of a Draw scope; a Fit scope has none.
  TImage& Image() { return *image_; }

 private:
  TAppState saved_;  // what AppState held before
  Calendar dates_;
  std::string dataFile_;
  Bitmap shade_;
  std::unique_ptr<TImage> image_;
};
