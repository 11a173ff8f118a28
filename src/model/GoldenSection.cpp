// The golden-section search for the minimum of a function of one
// variable, for a plain function (the search itself is GoldenSectionOf).
#include "model/GoldenSection.h"

double GoldenSection(Objective f, double lower, double upper, double tolerance) {
  return GoldenSectionOf(f, lower, upper, tolerance);
}
