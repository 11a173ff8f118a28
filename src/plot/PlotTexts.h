#pragma once
// What a saved plot image says it shows, in its text chunks: the window's
// "Save Plot…" and `termfit render` write the same texts. Also the names of
// the lifetime kinds that they and termfit's options use.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lifetime/LifeTime.h"

// The lifetime kinds by name, in the order of the " LifeTimes " group.
inline constexpr const char* kindNames[lifeTimeKindCount] = {"calibrate", "single", "uniform", "linear",
                                                             "quartercircle"};

// The fit that "Best Fit" drew: tau and the objective at it.
struct PlotFit {
  double tau = 0;
  double objective = 0;
};

// What one plot image shows.
struct ShownPlot {
  std::string date;            // the day drawn, YYYY-MM-DD; "" for a plain white plot
  LifeTimeKind kind = Single;  // the lifetime kind of the curve
  int mtbfPercent = 30;        // the MTBF of the curve, in percent
  std::optional<PlotFit> fit;  // when "Best Fit" drew the plot
  std::string dataFile;        // the data file the day was read from
  std::string software;        // the program that drew it
};

// The texts of `plot`, key and value, in this order: "Date", "Kind" (its
// name in kindNames, the number for another kind), "MTBF" ("30%"), with a
// fit "Tau" and "Objective" (SeventeenDigits), then "Data file" and
// "Software". A plain white plot has only the last two.
std::vector<std::pair<std::string, std::string>> PlotTexts(const ShownPlot& plot);
