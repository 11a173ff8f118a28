// Nelson-Siegel and Svensson: the loadings, the model rate, a day's valid
// points as read, and the fit of a day's points by a global search of the
// decay parameters over a grid even in log(t), a refinement (golden section
// for one parameter, Levenberg-Marquardt steps for two) and exact linear
// least squares for the betas, each of them from numerics.
#include "curves/Curves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "curves/ParCurves.h"
#include "numerics/Grid.h"
#include "numerics/LeastSquares.h"
#include "numerics/LevenbergMarquardt.h"

namespace {

// Below this x the loadings are summed from their Taylor series.
constexpr double seriesEnd = 0.25;
// Terms of the series: at x = 0.25 the first one left out is below 1e-17
// of the sum.
constexpr int seriesTerms = 14;

// 1 / (k+1)! for k = 0 ... seriesTerms - 1: the series of L(x) in (-x)^k.
constexpr std::array<double, seriesTerms> slopeSeries = [] {
  std::array<double, seriesTerms> c{};
  double factorial = 1.0;
  for (int k = 0; k < seriesTerms; ++k) {
    factorial *= k + 1;
    c[static_cast<std::size_t>(k)] = 1.0 / factorial;
  }
  return c;
}();

// k / (k+1)! for k = 1 ... seriesTerms: L(x) - e^(-x) = x * sum of
// humpSeries[k-1] (-x)^(k-1).
constexpr std::array<double, seriesTerms> humpSeries = [] {
  std::array<double, seriesTerms> c{};
  double factorial = 1.0;
  for (int k = 1; k <= seriesTerms; ++k) {
    factorial *= k + 1;
    c[static_cast<std::size_t>(k - 1)] = k / factorial;
  }
  return c;
}();

// Horner's rule for the sum of c[k] * z^k.
double Polynomial(const std::array<double, seriesTerms>& c, double z) {
  double s = 0.0;
  for (std::size_t k = c.size(); k-- > 0;) s = s * z + c[k];
  return s;
}

}  // namespace

void Loadings(double x, double& slope, double& hump) {
  if (x < seriesEnd) {
    slope = Polynomial(slopeSeries, -x);
    hump = x * Polynomial(humpSeries, -x);
    return;
  }
  const double e = std::exp(-x);
  slope = (1.0 - e) / x;
  hump = slope - e;
}

namespace {

// The range of the decay parameters a search covers: t1 from `lowest` to
// `highest`, and t2 from decayRatio * t1 to decayRatio * highest. The
// values of t1 on its grid are about 10 % apart.
struct DecayRange {
  double lowest = 0.0;
  double highest = 0.0;
  int grid = 0;
  double lowestLog = 0.0;  // log(lowest), log(highest)
  double highestLog = 0.0;
  // Svensson's grid: d stepping this many times finer than log(t1).
  int finer = 2;
  double SecondHighest() const { return decayRatio * highest; }
  // The most log(t2 / t1) may move away from its nearest, t2 = decayRatio
  // t1, at log(t1) = s1.
  double MostApart(double s1) const { return highestLog - s1; }
};

DecayRange RangeOf(double lowest, double highest, int grid) {
  return {lowest, highest, grid, std::log(lowest), std::log(highest)};
}

const DecayRange wideRange = RangeOf(decayLowest, decayHighest, 61);

// With the constraints Svensson's grid is coarser: t1 about 15 % apart over
// the wide range, d stepped as finely as log(t1). It finds the optima of
// the finer grid at less than half its cost, and the economic search
// descends from more of its minima.
const DecayRange economicRange = [] {
  DecayRange range = RangeOf(decayLowest, decayHighest, 41);
  range.finer = 1;
  return range;
}();

// The number of values of a grid from `lowest` to `highest` as dense as the
// grid of `like`, two at the least.
int GridCountOf(double lowest, double highest, const DecayRange& like) {
  const double step = (like.highestLog - like.lowestLog) / (like.grid - 1);
  return std::max(2, static_cast<int>(std::ceil(std::log(highest / lowest) / step)) + 1);
}

// The search: how many local minima of the grid are refined, and the
// tolerances in log(t).
constexpr int nelsonSiegelRefined = 2;
constexpr int svenssonRefined = 3;
// With the economic constraints Svensson descends from more of them, as the
// best bottom may leave the band of the forward rates.
constexpr int economicStarts = 6;
constexpr double atSide = 1e-9;
constexpr double refineTolerance = 1e-6;
constexpr double boundTolerance = 1e-5;
// Svensson's descent: the damping from 1e-3, raised at most 12 times a
// move and lowered to 1e-12 at the least, at most 60 moves, until one is
// shorter than refineTolerance.
constexpr DampingPlan descentPlan{1e-3, 1e-12, 12, 60, refineTolerance};

// A decay parameter and the residual sum of squares there.
struct Trial {
  double t = 0.0;
  double sse = 0.0;
};

// The rates of a day moved and stretched onto -1 to 1 for the search:
// rate = centre + scale * (scaled rate). Least squares commutes with this
// (the level b0 takes the centre, every beta the scale), and the search
// then meets neither overflow nor a tolerance out of proportion.
struct RateScale {
  double centre = 0.0;
  double scale = 1.0;
  double highest = 0.0;  // the highest rate
};

// The bands of the economic constraints, in percent, around the day's
// quotes: b0 within levelBand of the yield of the longest term, b0 + b1
// within shortRateBand of that of the shortest, neither below 0.
struct LevelBands {
  double levelLowest = 0.0;
  double levelHighest = 0.0;
  double shortLowest = 0.0;
  double shortHighest = 0.0;
};

// The bounds of the economic constraints on the betas b0, b1, b2, b3 of
// the rates fitted on scale `s`, in this order: b0 at least and at most its
// band, b0 + b1 at least and at most its band, then b1, b2 and b3 each from
// -betaCap to betaCap (the rates taken to the scale).
std::vector<BetaBound> EconomicBounds(const RateScale& s, const LevelBands& bands) {
  const auto at = [&](double rate) { return (rate - s.centre) / s.scale; };
  const double cap = betaCap / s.scale;
  return {{{1.0, 0.0, 0.0, 0.0}, at(bands.levelLowest)},
          {{-1.0, 0.0, 0.0, 0.0}, -at(bands.levelHighest)},
          {{1.0, 1.0, 0.0, 0.0}, at(bands.shortLowest)},
          {{-1.0, -1.0, 0.0, 0.0}, -at(bands.shortHighest)},
          {{0.0, 1.0, 0.0, 0.0}, -cap},
          {{0.0, -1.0, 0.0, 0.0}, -cap},
          {{0.0, 0.0, 1.0, 0.0}, -cap},
          {{0.0, 0.0, -1.0, 0.0}, -cap},
          {{0.0, 0.0, 0.0, 1.0}, -cap},
          {{0.0, 0.0, 0.0, -1.0}, -cap}};
}

// The economic bounds of Nelson-Siegel's three betas: all but b3's.
constexpr std::size_t nelsonSiegelBounds = 8;

// The points of one fit, the QR basis of their rates that holds the
// constant column of b0 first, room for the loadings of a trial, the range
// of the decay parameters and the bounds on the betas (none without
// constraints).
class Columns {
 public:
  // Trials whose loadings are inflated beyond `inflationLimit` (when above
  // 0) count as unfit (TooInflated).
  Columns(std::span<const CurvePoint> points, const DecayRange& range, std::span<const BetaBound> bounds,
          double inflationLimit)
      : years_(points.size()),
        basis_(Rates(points), 4),
        range_(range),
        bounds_(bounds.begin(), bounds.end()),
        inflationLimit_(inflationLimit) {
    for (std::size_t i = 0; i < points.size(); ++i) years_[i] = points[i].years;
    slope_.resize(years_.size());
    hump_.resize(years_.size());
    hump2_.resize(years_.size());
    basis_.Add(std::vector<double>(years_.size(), 1.0));
  }

  // The basis of b0, b1 and b2 for t1 (Nelson-Siegel's columns), with the
  // hump column of t1 left in hump_ when `withHump`.
  // The basis of the last t1 stays, columns after it dropped, when it is
  // asked for again (a descent linearizes where it has just stepped).
  void UseFirstDecay(double t1, bool withHump) {
    const int columns = withHump ? 3 : 2;
    if (t1 == firstDecay_ && basis_.Columns() >= columns) {
      basis_.Truncate(columns);
      return;
    }
    Fill(t1, slope_, hump_);
    basis_.Truncate(1);
    basis_.Add(slope_);
    if (withHump) basis_.Add(hump_);
    firstDecay_ = t1;
  }

  const DecayRange& Range() const { return range_; }

  // Nelson-Siegel's sse at t1.
  double NelsonSiegelSse(double t1) {
    if (bounds_.empty()) {
      UseFirstDecay(t1, false);
      return basis_.SseWith(hump_);
    }
    UseFirstDecay(t1, true);
    if (TooInflated()) return std::numeric_limits<double>::infinity();
    return basis_.SseWithin(bounds_);
  }

  // Svensson's sse at t2, the basis holding the columns of t1.
  double SecondHumpSse(double t2) {
    FillHump(t2, hump2_);
    if (bounds_.empty()) return basis_.SseWith(hump2_);
    basis_.Add(hump2_);
    const double sse = TooInflated() ? std::numeric_limits<double>::infinity() : basis_.SseWithin(bounds_);
    basis_.Truncate(3);
    return sse;
  }

  // Svensson's sse at (t1, t2).
  double SvenssonSse(double t1, double t2) {
    UseFirstDecay(t1, true);
    return SecondHumpSse(t2);
  }

  // The residual of the Svensson fit at (t1, t2) and its Jacobian with
  // respect to log t1 and log t2 (Kaufman's form of the variable
  // projection), through dL/ds = L - e^(-x) and d(L - e^(-x))/ds =
  // L - e^(-x) - x e^(-x) with x = m e^(-s).
  struct Linearization {
    std::vector<double> residual;
    std::vector<double> j1;
    std::vector<double> j2;
  };
  Linearization Linearize(double t1, double t2) {
    UseFirstDecay(t1, true);
    const std::size_t n = years_.size();
    std::vector<double> slope2(n);
    Fill(t2, slope2, hump2_);
    basis_.Add(hump2_);
    const QrBasis::Projection projection = bounds_.empty() ? basis_.Project() : basis_.ProjectWithin(bounds_);
    const std::vector<double> b = bounds_.empty() ? basis_.Betas() : projection.betas;
    Linearization lin{projection.residual, std::vector<double>(n), std::vector<double>(n)};
    for (std::size_t i = 0; i < n; ++i) {
      const double x1 = years_[i] / t1;
      const double x2 = years_[i] / t2;
      lin.j1[i] = b[1] * hump_[i] + b[2] * (hump_[i] - x1 * (slope_[i] - hump_[i]));
      lin.j2[i] = b[3] * (hump2_[i] - x2 * (slope2[i] - hump2_[i]));
    }
    projection.RemoveFrom(lin.j1);
    projection.RemoveFrom(lin.j2);
    for (std::size_t i = 0; i < n; ++i) {
      lin.j1[i] = -lin.j1[i];
      lin.j2[i] = -lin.j2[i];
    }
    return lin;
  }

  // The projection of the basis of b0, b1 and b2 for t1, with the bounds
  // (QrBasis::Projection::SseWithin).
  QrBasis::Projection FirstDecayProjection(double t1) {
    UseFirstDecay(t1, true);
    return bounds_.empty() ? basis_.Project() : basis_.Project(bounds_, inflationLimit_);
  }

  // The hump column of t.
  std::vector<double> HumpColumn(double t) const {
    std::vector<double> hump(years_.size());
    FillHump(t, hump);
    return hump;
  }

  // The betas for t1 (and t2 for Svensson), b0, b1, b2 (, b3), within the
  // bounds. Where the loadings are too near one another (only where no
  // decay of the range keeps them apart), the columns from the constant on
  // as far as they stay apart, the others' betas 0.
  BoundedBetas Betas(double t1, std::optional<double> t2) {
    UseFirstDecay(t1, true);
    std::vector<double> hump2;
    if (t2) {
      hump2 = HumpColumn(*t2);
      basis_.Add(hump2);
    }
    if (TooInflated()) {
      basis_.Truncate(1);
      for (const std::vector<double>* column : {&slope_, &hump_, &hump2}) {
        if (column->empty()) break;
        basis_.Add(*column);
        if (!TooInflated()) continue;
        basis_.Truncate(basis_.Columns() - 1);
        break;
      }
    }
    BoundedBetas bounded = basis_.BetasWithin(bounds_);
    bounded.betas.resize(t2 ? 4 : 3, 0.0);
    return bounded;
  }

 private:
  // True when the loadings in the basis are too near one another's span.
  bool TooInflated() const { return inflationLimit_ > 0.0 && basis_.LargestInflation() > inflationLimit_; }

  static std::vector<double> Rates(std::span<const CurvePoint> points) {
    std::vector<double> rates(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) rates[i] = points[i].rate;
    return rates;
  }

  // The slope and hump columns of t.
  void Fill(double t, std::vector<double>& slope, std::vector<double>& hump) const {
    for (std::size_t i = 0; i < years_.size(); ++i) Loadings(years_[i] / t, slope[i], hump[i]);
  }

  // The hump column of t alone.
  void FillHump(double t, std::vector<double>& hump) const {
    for (std::size_t i = 0; i < years_.size(); ++i) hump[i] = HumpLoading(years_[i] / t);
  }

  std::vector<double> years_;
  QrBasis basis_;
  DecayRange range_;
  std::vector<BetaBound> bounds_;
  double inflationLimit_;
  std::vector<double> slope_;
  std::vector<double> hump_;
  std::vector<double> hump2_;
  double firstDecay_ = std::numeric_limits<double>::quiet_NaN();  // the t1 of slope_, hump_ and the basis
};

// The t of [lower, upper] with the least sse(t) (LogGridMinimum), each
// refinement to refineTolerance in log(t).
template <class Sse>
Trial SearchDecay(Sse&& sse, double lower, double upper, int gridCount, int refined, bool parabolic) {
  const Minimum best = LogGridMinimum(sse, lower, upper, gridCount, refined, parabolic, refineTolerance);
  return {best.x, best.value};
}

// The sum of squares of `v`.
double SquaredNorm(std::span<const double> v) {
  double s = 0.0;
  for (double x : v) s += x * x;
  return s;
}

// A point of Svensson's search in (log t1, d), d = log(t2 / (1.5 t1)), and
// the sse there.
struct DecayPoint {
  double s1 = 0.0;
  double d = 0.0;
  double sse = 0.0;
};

// The decay parameter e^s, the ends of `range` exactly at its ends.
double DecayAt(const DecayRange& range, double s) {
  return s <= range.lowestLog ? range.lowest : s >= range.highestLog ? range.highest : std::exp(s);
}

// t1 and t2 of a point.
double FirstDecay(const DecayRange& range, const DecayPoint& p) { return DecayAt(range, p.s1); }
double SecondDecay(const DecayRange& range, const DecayPoint& p) { return decayRatio * DecayAt(range, p.s1 + p.d); }

// The point of the range nearest to (s1, d), with its sse: s1 within the
// range of log(t1), d from 0 (t2 = 1.5 t1) to t2 = 1.5 times the highest
// t1.
DecayPoint PointAt(Columns& columns, double s1, double d) {
  const DecayRange& range = columns.Range();
  DecayPoint p;
  p.s1 = std::clamp(s1, range.lowestLog, range.highestLog);
  p.d = std::clamp(d, 0.0, range.MostApart(p.s1));
  p.sse = columns.SvenssonSse(FirstDecay(range, p), SecondDecay(range, p));
  return p;
}

// The grid of Svensson's search: t1 over its range and d over
// [0, log(highest / t1)], d stepping range.finer times finer than log(t1).
// Cell (i, k) has t1 = t1[i] and t2 = 1.5 fine[finer i + k], fine being the
// grid of t1 made that much finer.
struct BothDecaysGrid {
  std::vector<double> t1;
  std::size_t width = 0;    // cells a row: the values of the finer grid
  double dStep = 0.0;       // d from one cell of a row to the next
  std::vector<double> sse;  // of cell (i, k) at i * width + k; infinity beyond the highest t2

  // Calls visit(cell) for each of the (up to) eight cells around `c`.
  template <class Visit>
  void Neighbours(std::size_t c, Visit&& visit) const {
    const std::size_t i = c / width;
    const std::size_t k = c % width;
    for (std::size_t ni = i > 0 ? i - 1 : i; ni <= i + 1 && ni < t1.size(); ++ni)
      for (std::size_t nk = k > 0 ? k - 1 : k; nk <= k + 1 && nk < width; ++nk)
        if (ni != i || nk != k) visit(ni * width + nk);
  }

  // The point of cell `c`, with its sse.
  DecayPoint Start(Columns& columns, std::size_t c) const {
    return PointAt(columns, std::log(t1[c / width]), static_cast<double>(c % width) * dStep);
  }
};

// The grid with the sse of every cell, from the projection of the basis of
// each t1 and the hump columns of every t2, each made once.
BothDecaysGrid GridOfBothDecays(Columns& columns) {
  const DecayRange& range = columns.Range();
  const std::size_t f = static_cast<std::size_t>(range.finer);
  BothDecaysGrid grid;
  grid.t1 = LogGrid(range.lowest, range.highest, range.grid);
  const std::size_t g = grid.t1.size();
  const std::vector<double> fine = LogGrid(range.lowest, range.highest, static_cast<int>(f * (g - 1) + 1));
  grid.width = fine.size();
  const double step = std::log(range.highest / range.lowest) / static_cast<double>(g - 1);
  grid.dStep = step / static_cast<double>(f);
  std::vector<std::vector<double>> humps(fine.size());
  std::vector<double> humpSizes(fine.size());
  for (std::size_t m = 0; m < fine.size(); ++m) {
    humps[m] = columns.HumpColumn(decayRatio * fine[m]);
    humpSizes[m] = SquaredNorm(humps[m]);
  }
  grid.sse.assign(g * grid.width, std::numeric_limits<double>::infinity());
  for (std::size_t i = 0; i < g; ++i) {
    const QrBasis::Projection projection = columns.FirstDecayProjection(grid.t1[i]);
    const std::size_t cells = fine.size() - f * i;
    for (std::size_t k = 0; k < cells; ++k) {
      const std::size_t m = f * i + k;
      grid.sse[i * grid.width + k] = projection.SseWithin(humps[m], humpSizes[m]);
    }
  }
  return grid;
}

// How much of a step (step1, stepD) in (log t1, d) from `p` stays in the
// range: `share` of it (1: all), cut short where it first meets a side, and
// the direction (u1, u2) in (log t1, log t2) along that side (t1 at an end:
// t2 alone; t2 = 1.5 t1 or t1 / 1.5: both in proportion; t2 at its far end,
// 45 years or the lowest: t1 alone).
struct Reach {
  double share = 1.0;
  double u1 = 0.0;
  double u2 = 0.0;

  // The step meets a side `room` away at `rate` a unit of the step, and goes
  // along it in (side1, side2).
  void Limit(double room, double rate, double side1, double side2) {
    if (rate > 0.0 && room < rate * share) {
      share = std::max(0.0, room / rate);
      u1 = side1;
      u2 = side2;
    }
  }
};

Reach ReachOf(const DecayRange& range, const DecayPoint& p, double step1, double stepD) {
  Reach reach;
  reach.Limit(p.s1 - range.lowestLog, -step1, 0.0, 1.0);
  reach.Limit(range.highestLog - p.s1, step1, 0.0, 1.0);
  reach.Limit(p.d, -stepD, 1.0, 1.0);
  reach.Limit(range.MostApart(p.s1) - p.d, step1 + stepD, 1.0, 0.0);
  return reach;
}

// The point one Levenberg-Marquardt step from `p` reaches at the damping
// lambda (root = sqrt(lambda)), `lin` the linearization at `p`: the step the
// least-squares solution of [J; root I] step ~ [-r; 0] in (log t1, log t2),
// cut short at the side of the range it meets; from a side it would leave
// at once, the damped step along that side where that is lower.
DecayPoint StepFrom(Columns& columns, const Columns::Linearization& lin, const DecayPoint& p, double root) {
  const std::size_t n = lin.residual.size();
  std::array<std::vector<double>, 2> jacobian = {Padded(lin.j1, 2), Padded(lin.j2, 2)};
  jacobian[0][n] = root;
  jacobian[1][n + 1] = root;
  const std::vector<double> delta = DampedSolution(lin.residual, jacobian);
  const double step1 = delta[0];
  const double stepD = delta[1] - delta[0];
  const Reach reach = ReachOf(columns.Range(), p, step1, stepD);
  DecayPoint next = PointAt(columns, p.s1 + reach.share * step1, p.d + reach.share * stepD);
  if (reach.share < atSide) {
    std::array<std::vector<double>, 1> along = {std::vector<double>(n + 1, 0.0)};
    for (std::size_t i = 0; i < n; ++i) along[0][i] = reach.u1 * lin.j1[i] + reach.u2 * lin.j2[i];
    along[0][n] = root * std::hypot(reach.u1, reach.u2);
    const double a = DampedSolution(lin.residual, along)[0];
    const DecayPoint onSide = PointAt(columns, p.s1 + a * reach.u1, p.d + a * (reach.u2 - reach.u1));
    if (onSide.sse < next.sse) next = onSide;
  }
  return next;
}

// The bottom of the valley of `p`: Levenberg-Marquardt moves of the variable
// projection (DampedDescent; Gauss-Newton steps follow the narrow, curved
// valleys of the surface, where searches along fixed directions crawl)
// until a move is shorter than refineTolerance, none lowers sse, or
// descentPlan's most moves.
DecayPoint Descend(Columns& columns, DecayPoint p) {
  const auto linearize = [&](const DecayPoint& at) {
    return columns.Linearize(FirstDecay(columns.Range(), at), SecondDecay(columns.Range(), at));
  };
  const auto step = [&](const Columns::Linearization& lin, const DecayPoint& from, double root) {
    return StepFrom(columns, lin, from, root);
  };
  const auto distance = [](const DecayPoint& from, const DecayPoint& to) {
    return std::hypot(to.s1 - from.s1, to.d - from.d);
  };
  return DampedDescent(p, linearize, step, distance, descentPlan);
}

// Svensson's best (t1, t2) with both free that `accept(t1, t2)` takes: the
// grid of `columns`, then Descend from `refined` of its local minima, the
// least first; the lowest bottom taken wins. Nothing when no bottom is
// taken.
template <class Accept>
std::optional<DecayPoint> SearchBothDecays(Columns& columns, int refined, Accept&& accept) {
  const BothDecaysGrid grid = GridOfBothDecays(columns);
  const auto neighbours = [&grid](std::size_t c, auto&& visit) { grid.Neighbours(c, visit); };
  std::optional<DecayPoint> best;
  for (const std::size_t cell : BestLocalMinima(grid.sse, refined, neighbours)) {
    const DecayPoint bottom = Descend(columns, grid.Start(columns, cell));
    if (best && !(bottom.sse < best->sse)) continue;
    if (!accept(FirstDecay(columns.Range(), bottom), SecondDecay(columns.Range(), bottom))) continue;
    best = bottom;
  }
  return best;
}

// True when t lies within boundTolerance of `end` in log(t).
bool Near(double t, double end) { return std::abs(std::log(t / end)) <= boundTolerance; }

// `fit` with its sse, rmse, largest deviation and point count over `points`.
// The sums are taken over the deviations divided by the largest, so that
// rmse stays finite whatever the size of the rates.
CurveFit Measured(CurveFit fit, std::span<const CurvePoint> points) {
  std::vector<double> deviations(points.size());
  fit.maxAbs = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    deviations[i] = points[i].rate - CurveRate(fit, points[i].years);
    fit.maxAbs = std::max(fit.maxAbs, std::abs(deviations[i]));
  }
  double share = 0.0;
  if (fit.maxAbs > 0.0) {
    for (const double deviation : deviations) {
      const double e = deviation / fit.maxAbs;
      share += e * e;
    }
  }
  fit.points = static_cast<int>(points.size());
  fit.sse = fit.maxAbs * fit.maxAbs * share;
  fit.rmse = fit.maxAbs * std::sqrt(share / static_cast<double>(points.size()));
  return fit;
}

RateScale ScaleOf(std::span<const CurvePoint> points) {
  double lowest = points[0].rate;
  double highest = points[0].rate;
  for (const CurvePoint& p : points) {
    lowest = std::min(lowest, p.rate);
    highest = std::max(highest, p.rate);
  }
  const double half = highest / 2 - lowest / 2;
  return {lowest / 2 + highest / 2, half > 0.0 ? half : 1.0, highest};
}

std::vector<CurvePoint> Scaled(std::span<const CurvePoint> points, const RateScale& s) {
  std::vector<CurvePoint> scaled(points.begin(), points.end());
  for (CurvePoint& p : scaled) p.rate = (p.rate - s.centre) / s.scale;
  return scaled;
}

// `value` held within [lowest, highest]; `held` set when it lay outside.
double HeldWithin(double value, double lowest, double highest, bool& held) {
  if (!(value < lowest) && !(value > highest)) return value;
  held = true;
  return value < lowest ? lowest : highest;
}

// `fit` of the scaled rates taken back to the rates of `points`, measured
// on them. With `bands` (the constraints) the betas are held within them
// and within betaCap, so that the rounding of the way back leaves none a
// hair beyond its bound.
CurveFit Unscaled(CurveFit fit, const RateScale& s, std::span<const CurvePoint> points,
                  const std::optional<LevelBands>& bands) {
  fit.b0 = s.centre + s.scale * fit.b0;
  fit.b1 *= s.scale;
  fit.b2 *= s.scale;
  fit.b3 *= s.scale;
  if (bands) {
    fit.b0 = HeldWithin(fit.b0, bands->levelLowest, bands->levelHighest, fit.levelAtBound);
    const double shortRate = fit.b0 + fit.b1;
    if (shortRate < bands->shortLowest || shortRate > bands->shortHighest) {
      fit.b1 = HeldWithin(shortRate, bands->shortLowest, bands->shortHighest, fit.shortRateAtBound) - fit.b0;
    }
    fit.b1 = HeldWithin(fit.b1, -betaCap, betaCap, fit.betaAtCap);
    fit.b2 = HeldWithin(fit.b2, -betaCap, betaCap, fit.betaAtCap);
    fit.b3 = HeldWithin(fit.b3, -betaCap, betaCap, fit.betaAtCap);
  }
  return Measured(fit, points);
}

// `fit` with the betas of `bounded` (three or four) and the constraints
// they met, the bounds those of EconomicBounds: b0's band the first two,
// b0 + b1's the next two, the caps the others.
CurveFit WithBetas(CurveFit fit, const BoundedBetas& bounded) {
  const std::vector<double>& b = bounded.betas;
  fit.b0 = b[0];
  fit.b1 = b[1];
  fit.b2 = b[2];
  if (b.size() > 3) fit.b3 = b[3];
  fit.levelAtBound = (bounded.active & 3u) != 0;
  fit.shortRateAtBound = (bounded.active & 12u) != 0;
  fit.betaAtCap = (bounded.active & ~15u) != 0;
  return fit;
}

// True when t lies within boundTolerance of an end of the range of t1.
bool NearAnEnd(double t, const DecayRange& range) { return Near(t, range.lowest) || Near(t, range.highest); }

// A fit of the scaled rates that a search may take (its betas those of
// its decays, scaled): the economic fits take only those whose forward
// rates stay within the day's band.
using Acceptance = std::function<bool(const CurveFit& scaled)>;

// Nelson-Siegel's fit within `bounds`, its decay the best that `accept`
// takes (the sum of squares of the others infinite); nothing when the
// decay is fixed and `accept` refuses its fit, or none is taken.
std::optional<CurveFit> FitNelsonSiegel(std::span<const CurvePoint> points, std::optional<double> fixedT1,
                                        const DecayRange& range, std::span<const BetaBound> bounds,
                                        const Acceptance& accept = nullptr) {
  Columns columns(points, range, bounds, bounds.empty() ? 0.0 : loadingInflationLimit);
  CurveFit fit;
  fit.model = CurveModel::NelsonSiegel;
  const auto withBetas = [&](double t1) {
    CurveFit trial = fit;
    trial.t1 = t1;
    return WithBetas(trial, columns.Betas(t1, std::nullopt));
  };
  if (fixedT1) {
    const CurveFit fixed = withBetas(*fixedT1);
    if (accept && !accept(fixed)) return std::nullopt;
    return fixed;
  }
  const auto search = [&](auto&& sse) {
    return SearchDecay(sse, range.lowest, range.highest, range.grid, nelsonSiegelRefined, !bounds.empty()).t;
  };
  const auto sse = [&](double t) { return columns.NelsonSiegelSse(t); };
  double t1 = search(sse);
  if (accept && !accept(withBetas(t1))) {
    const auto acceptedSse = [&](double t) {
      const double value = sse(t);
      return std::isfinite(value) && accept(withBetas(t)) ? value : std::numeric_limits<double>::infinity();
    };
    t1 = search(acceptedSse);
    if (!accept(withBetas(t1))) return std::nullopt;
  }
  fit = withBetas(t1);
  fit.atBound = NearAnEnd(fit.t1, range);
  return fit;
}

// Svensson's fit within `bounds`, t2 at least decayRatio times t1, the
// best the search finds that `accept` takes; nothing when none is taken.
std::optional<CurveFit> FitSvensson(std::span<const CurvePoint> points, FixedDecays fixed, const DecayRange& range,
                                    std::span<const BetaBound> bounds, const Acceptance& accept = nullptr) {
  const bool bounded = !bounds.empty();
  Columns columns(points, range, bounds, 0.0);
  CurveFit fit;
  fit.model = CurveModel::Svensson;
  const auto withBetas = [&](double t1, double t2) {
    CurveFit trial = fit;
    trial.t1 = t1;
    trial.t2 = t2;
    return WithBetas(trial, columns.Betas(t1, t2));
  };
  const auto taken = [&](double t1, double t2) { return !accept || accept(withBetas(t1, t2)); };
  if (fixed.t1 && fixed.t2) {
    fit.t1 = *fixed.t1;
    fit.t2 = *fixed.t2;
  } else if (fixed.t1) {
    fit.t1 = *fixed.t1;
    columns.UseFirstDecay(fit.t1, true);
    const auto sse = [&](double t) { return columns.SecondHumpSse(t); };
    fit.t2 = SearchDecay(sse, decayRatio * fit.t1, std::max(decayRatio * fit.t1, range.SecondHighest()), range.grid,
                         nelsonSiegelRefined, bounded)
                 .t;
  } else {
    const std::optional<DecayPoint> best = SearchBothDecays(columns, accept ? economicStarts : svenssonRefined, taken);
    if (!best) return std::nullopt;
    fit.t1 = FirstDecay(range, *best);
    fit.t2 = SecondDecay(range, *best);
  }
  if (!taken(fit.t1, fit.t2)) return std::nullopt;
  return withBetas(fit.t1, fit.t2);
}

}  // namespace

int ParameterCount(CurveModel model) { return InfoOf(model).Parameters(); }

double ValueOf(const CurveFit& fit, CurveParameter parameter) {
  switch (parameter) {
    case CurveParameter::b0:
      return fit.b0;
    case CurveParameter::b1:
      return fit.b1;
    case CurveParameter::b2:
      return fit.b2;
    case CurveParameter::b3:
      return fit.b3;
    case CurveParameter::t1:
      return fit.t1;
    case CurveParameter::t2:
      return fit.t2;
  }
  return fit.b0;
}

int FewestPoints(CurveModel model, const FixedDecays&, CurveConstraints constraints) {
  const CurveModelInfo& info = InfoOf(model);
  if (constraints == CurveConstraints::None) return info.Parameters();
  // One point more than Nelson-Siegel's betas: its decay is held where
  // there are too few to search it, and Svensson falls back to it.
  return InfoOf(CurveModel::NelsonSiegel).Betas() + 1;
}

std::string EconomicNoFitReason(CurveModel model) {
  return "no fit of " + std::string(InfoOf(model).name) +
         " within the economic constraints: its level, short rate and forward rates cannot all keep near the day's "
         "yields";
}

std::vector<CurvePoint> CurvePointsOf(const DataPoints& raw) {
  std::vector<CurvePoint> points;
  for (const DataPoint& point : raw)
    if (point.valid) points.push_back({point.x / 12, point.y});
  return points;
}

double SlopeLoading(double x) {
  double slope = 0.0;
  double hump = 0.0;
  Loadings(x, slope, hump);
  return slope;
}

double HumpLoading(double x) {
  double slope = 0.0;
  double hump = 0.0;
  Loadings(x, slope, hump);
  return hump;
}

double CurveRate(const CurveFit& fit, double years) { return InfoOf(fit.model).rate(fit, years); }

namespace {

// The range of the decay parameter of a Nelson-Siegel fit to `points`: the
// wide one without constraints; with them the part of it where the hump
// peaks (at humpPeak t) within the day's terms, from the shortest above 0
// to the longest; the grid as dense as the wide one's.
DecayRange NelsonSiegelRangeFor(std::span<const CurvePoint> points, bool bounded) {
  if (!bounded) return wideRange;
  double shortest = std::numeric_limits<double>::infinity();
  double longest = 0.0;
  for (const CurvePoint& p : points) {
    if (p.years > 0.0) shortest = std::min(shortest, p.years);
    longest = std::max(longest, p.years);
  }
  const double lowest = std::clamp(shortest / humpPeak, decayLowest, decayHighest);
  const double highest = std::clamp(longest / humpPeak, lowest, decayHighest);
  return RangeOf(lowest, highest, GridCountOf(lowest, highest, wideRange));
}

}  // namespace

namespace {

// The quotes of a day that the economic constraints measure against: the
// yields of its shortest and its longest term, its lowest and its highest.
struct DayQuotes {
  double shortest = 0.0;
  double longest = 0.0;
  double lowest = 0.0;
  double highest = 0.0;
};

DayQuotes QuotesOf(std::span<const CurvePoint> points) {
  DayQuotes day{points[0].rate, points[0].rate, points[0].rate, points[0].rate};
  double shortestYears = points[0].years;
  double longestYears = points[0].years;
  for (const CurvePoint& p : points) {
    if (p.years < shortestYears) {
      shortestYears = p.years;
      day.shortest = p.rate;
    }
    if (p.years > longestYears) {
      longestYears = p.years;
      day.longest = p.rate;
    }
    day.lowest = std::min(day.lowest, p.rate);
    day.highest = std::max(day.highest, p.rate);
  }
  return day;
}

// The bands of b0 and b0 + b1 on `day`.
LevelBands BandsOf(const DayQuotes& day) {
  return {std::max(0.0, day.longest - levelBand), day.longest + levelBand, std::max(0.0, day.shortest - shortRateBand),
          day.shortest + shortRateBand};
}

// True when every instantaneous forward rate of `fit`'s curve, taken as the
// day's par curve, from 0 to longestSeriesTerm years lies within
// forwardBand of the day's quotes (DiscountCurve::ForwardRange).
bool ForwardsWithin(const CurveFit& fit, const DayQuotes& day) {
  const DiscountCurve curve(FittedParCurve(fit));
  if (!curve.Sound()) return false;
  const auto [lowest, highest] = curve.ForwardRange(longestSeriesTerm);
  return lowest >= day.lowest - forwardBand && highest <= day.highest + forwardBand;
}

bool AtConstraint(const CurveFit& f) { return f.levelAtBound || f.shortRateAtBound || f.betaAtCap; }

// The plain least-squares fit, --constraints none: both models over the
// wide range, Svensson's t2 above t1, the nested Nelson-Siegel fit where
// Svensson's search does not beat it (t2 then 1.5 t1, or the fixed t2).
CurveFit PlainFit(CurveModel model, std::span<const CurvePoint> points, FixedDecays fixed) {
  const RateScale scale = ScaleOf(points);
  const std::vector<CurvePoint> scaled = Scaled(points, scale);
  CurveFit nelsonSiegel = Unscaled(*FitNelsonSiegel(scaled, fixed.t1, wideRange, {}), scale, points, std::nullopt);
  if (model == CurveModel::NelsonSiegel) return nelsonSiegel;
  CurveFit fit = Unscaled(*FitSvensson(scaled, fixed, wideRange, {}), scale, points, std::nullopt);
  // By rmse where both sums of squares are beyond the doubles.
  const bool nested = nelsonSiegel.sse < fit.sse || (nelsonSiegel.sse == fit.sse && nelsonSiegel.rmse < fit.rmse);
  if (nested) {
    fit = nelsonSiegel;
    fit.model = CurveModel::Svensson;
    fit.t2 = fixed.t2.value_or(decayRatio * fit.t1);
  }
  fit.atBound = (!fixed.t1 && NearAnEnd(fit.t1, wideRange)) ||
                (!fixed.t2 && (Near(fit.t2, decayRatio * fit.t1) || Near(fit.t2, wideRange.SecondHighest())));
  return fit;
}

// Nelson-Siegel within the economic constraints; its decay held at
// heldDecay where the day has too few points to search it. Nothing where
// its forward rates leave the day's band.
std::optional<CurveFit> EconomicNelsonSiegel(std::span<const CurvePoint> points, std::optional<double> fixedT1,
                                             const DayQuotes& day) {
  const RateScale scale = ScaleOf(points);
  const std::vector<CurvePoint> scaled = Scaled(points, scale);
  const LevelBands bands = BandsOf(day);
  // The bands of b0 and b0 + b1 further apart than |b1| may reach: no betas
  // meet them all.
  if (bands.levelLowest - bands.shortHighest > betaCap || bands.shortLowest - bands.levelHighest > betaCap)
    return std::nullopt;
  const std::vector<BetaBound> bounds = EconomicBounds(scale, bands);
  const bool held = !fixedT1 && points.size() < static_cast<std::size_t>(ParameterCount(CurveModel::NelsonSiegel) + 1);
  const std::optional<double> t1 = held ? std::optional(heldDecay) : fixedT1;
  const Acceptance accept = [&](const CurveFit& f) { return ForwardsWithin(Unscaled(f, scale, points, bands), day); };
  const std::optional<CurveFit> scaledFit = FitNelsonSiegel(scaled, t1, NelsonSiegelRangeFor(points, true),
                                                            std::span(bounds).first(nelsonSiegelBounds), accept);
  if (!scaledFit) return std::nullopt;
  CurveFit fit = Unscaled(*scaledFit, scale, points, bands);
  fit.decayHeld = held;
  fit.atBound = fit.atBound || held || AtConstraint(fit);
  return fit;
}

// Svensson within the economic constraints over the wide range, t2 above
// t1. Nothing where its forward rates leave the day's band.
std::optional<CurveFit> EconomicSvensson(std::span<const CurvePoint> points, FixedDecays fixed, const DayQuotes& day) {
  const RateScale scale = ScaleOf(points);
  const std::vector<CurvePoint> scaled = Scaled(points, scale);
  const LevelBands bands = BandsOf(day);
  const Acceptance accept = [&](const CurveFit& f) { return ForwardsWithin(Unscaled(f, scale, points, bands), day); };
  const std::optional<CurveFit> scaledFit =
      FitSvensson(scaled, fixed, economicRange, EconomicBounds(scale, bands), accept);
  if (!scaledFit) return std::nullopt;
  CurveFit fit = Unscaled(*scaledFit, scale, points, bands);
  fit.atBound = (!fixed.t1 && NearAnEnd(fit.t1, economicRange)) ||
                (!fixed.t2 && (Near(fit.t2, decayRatio * fit.t1) || Near(fit.t2, economicRange.SecondHighest()))) ||
                AtConstraint(fit);
  return fit;
}

}  // namespace

std::optional<CurveFit> FitCurve(CurveModel model, std::span<const CurvePoint> points, FixedDecays fixed,
                                 CurveConstraints constraints) {
  if (points.size() < static_cast<std::size_t>(FewestPoints(model, fixed, constraints))) return std::nullopt;
  if (constraints == CurveConstraints::None) return PlainFit(model, points, fixed);
  const DayQuotes day = QuotesOf(points);
  std::optional<CurveFit> nelsonSiegel = EconomicNelsonSiegel(points, fixed.t1, day);
  if (!nelsonSiegel) return std::nullopt;
  if (model == CurveModel::NelsonSiegel) return nelsonSiegel;
  CurveFit fallback = *nelsonSiegel;
  fallback.model = CurveModel::Svensson;
  fallback.t2 = 0.0;
  fallback.b3 = 0.0;
  const int freeDecays = fixed.t2 ? 0 : fixed.t1 ? 1 : 2;
  if (points.size() < static_cast<std::size_t>(InfoOf(model).Betas() + freeDecays + 1)) return fallback;
  const std::optional<CurveFit> fit = EconomicSvensson(points, fixed, day);
  // b3 = 0 is always open to Svensson: the Nelson-Siegel fit of the same
  // points stands when the search did not beat it, or when its forward
  // rates leave the day's band.
  if (!fit || !(fit->sse < nelsonSiegel->sse)) return fallback;
  return fit;
}
