#pragma once
// Brent's method for the minimum of a function of one variable in a
// bracket. No Qt.
#include <cmath>

// A point x and the value f(x) a search found there.
struct Minimum {
  double x = 0.0;
  double value = 0.0;
};

// The least f(s) over [a, b] by Brent's method from x inside it, f(x) =
// fx: a parabola through the three best points so far where its vertex
// falls well inside the bracket and the steps shrink, a golden-section
// step otherwise (also where a value is infinite), until the bracket
// around the best is within `tolerance` (at most 100 steps). Gives the
// best s and f(s). Anything f throws passes to the caller.
template <class F>
Minimum BrentOf(F&& f, double a, double b, double x, double fx, double tolerance) {
  constexpr double goldenShare = 0.3819660112501051;
  constexpr int mostSteps = 100;
  const double tol1 = tolerance / 2;
  double w = x, v = x, fw = fx, fv = fx;
  double d = 0.0, e = 0.0;
  for (int step = 0; step < mostSteps; ++step) {
    const double middle = (a + b) / 2;
    if (std::abs(x - middle) <= tolerance - (b - a) / 2) break;
    bool golden = true;
    if (std::abs(e) > tol1 && std::isfinite(fx) && std::isfinite(fw) && std::isfinite(fv)) {
      const double r = (x - w) * (fx - fv);
      double q = (x - v) * (fx - fw);
      double p = (x - v) * q - (x - w) * r;
      q = 2 * (q - r);
      if (q > 0) {
        p = -p;
      } else {
        q = -q;
      }
      const double before = e;
      if (std::abs(p) < std::abs(q * before / 2) && p > q * (a - x) && p < q * (b - x)) {
        e = d;
        d = p / q;
        if (x + d - a < tolerance || b - x - d < tolerance) d = middle > x ? tol1 : -tol1;
        golden = false;
      }
    }
    if (golden) {
      e = (x >= middle ? a : b) - x;
      d = goldenShare * e;
    }
    const double u = std::abs(d) >= tol1 ? x + d : x + (d > 0 ? tol1 : -tol1);
    const double fu = f(u);
    if (fu <= fx) {
      (u >= x ? a : b) = x;
      v = w;
      fv = fw;
      w = x;
      fw = fx;
      x = u;
      fx = fu;
    } else {
      (u < x ? a : b) = u;
      if (fu <= fw || w == x) {
        v = w;
        fv = fw;
        w = u;
        fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u;
        fv = fu;
      }
    }
  }
  return {x, fx};
}
