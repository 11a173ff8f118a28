#pragma once
// Point records of one day of the term data file.
#include <vector>

// One point: `valid` says the column held a number; `x` is the term in
// months as loaded (a fraction of 360 months after scaling), `y` the rate in
// percent as loaded (a fraction of the day's rate range after scaling).
struct DataPoint {
  bool valid = false;
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const DataPoint&, const DataPoint&) = default;
};

// A data set: twelve elements or none. Element 0, the 1-month column, is
// never a point of the window: LineToPoints leaves it invalid, and only the
// readers of the curve models set it (OneMonthPoint). The window's readers
// walk the elements 1 to size - 1 and use only the valid ones.
using DataPoints = std::vector<DataPoint>;

// Smallest and largest term and rate of the valid points; all 0 when none is valid.
struct PointBounds {
  double minX = 0.0;
  double maxX = 0.0;
  double minY = 0.0;
  double maxY = 0.0;
  friend bool operator==(const PointBounds&, const PointBounds&) = default;
};
