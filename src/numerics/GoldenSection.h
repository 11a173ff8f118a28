#pragma once
// Golden-section search for the minimum of a function of one variable.

// Searches [lower, upper] for a minimum of the callable f (a lambda with
// what it needs bound to it, or a plain function) and returns the midpoint
// of the final bracket. f is called first at the lower and then at the
// upper golden-section point of the bracket, then once per pass at the new
// interior point; on a tie (f1 >= f2) the search keeps the upper part. The
// passes stop once the bracket is no wider than tolerance, or when it can
// shrink no further in double precision (a tolerance of 0 or below). A
// bracket no wider than tolerance, or one with upper below lower, gives the
// midpoint after two calls. Anything f throws passes to the caller. No
// state: re-entrant.
template <class F>
double GoldenSectionOf(F&& f, double lower, double upper, double tolerance) {
  // (3 - sqrt 5) / 2 and (sqrt 5 - 1) / 2, each the double nearest to it.
  constexpr double r1 = 0.38196601125010515;
  constexpr double r2 = 0.6180339887498949;
  double a = lower;
  double b = upper;
  double w = b - a;
  double x1 = r1 * w + a;
  double x2 = r2 * w + a;
  double f1 = f(x1);
  double f2 = f(x2);
  while (w > tolerance) {
    const double previous = w;
    if (f1 >= f2) {
      a = x1;
      x1 = x2;
      f1 = f2;
      w = b - a;
      x2 = r2 * w + a;
      f2 = f(x2);
    } else {
      b = x2;
      x2 = x1;
      f2 = f1;
      w = b - a;
      x1 = r1 * w + a;
      f1 = f(x1);
    }
    // Near the resolution of doubles the bracket stops shrinking; a tolerance
    // it can never reach would otherwise loop for ever.
    if (!(w < previous)) break;
  }
  return (a + b) / 2.0;
}
