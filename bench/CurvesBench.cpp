// Every day of the real yield file fitted in one run: the window's "Best
// Fit" with the Uniform kind beside Nelson-Siegel and Svensson, with their
// economic constraints (the default) and without, each as the time per day
// (the counter per_day) over the days that fit takes; the goal on one
// thread is a constrained Nelson-Siegel day within the time of a Uniform
// Best Fit of the same days, a constrained Svensson day within twelve
// times that of its days, also measured in turns with the Uniform fits
// (vs_uniform). `termfit fit --model svensson` with four series
// at every year of 1 to 30 against the plain fit, of FRED's table as
// termfit imports it (goal: series_vs_plain at most 2). The least-squares
// solves of the fits, the hand-written Householder QR (QrBasis) against
// Eigen's, where the project has Eigen: the grid of the two decay
// parameters and the damped step of Levenberg-Marquardt.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FredImport.h"
#include "InTurns.h"
#include "Programs.h"
#include "curves/Curves.h"
#include "lifetime/Fit.h"
#include "lifetime/LifeTime.h"
#include "numerics/LeastSquares.h"
#include "termdata/TermData.h"

#ifdef TS_WITH_EIGEN
#include <Eigen/Dense>
#endif

namespace {

// A day of the file: its points for the curve models (years, percent) and
// as the window scales them.
struct RealDay {
  std::vector<CurvePoint> points;
  DataPoints scaled;
};

const std::vector<RealDay>& RealDays() {
  static const std::vector<RealDay> days = [] {
    std::vector<RealDay> all;
    const std::string path = std::string(TS_SHARED_DATA_DIR) + "/termdata-h15.txt";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return all;
    ForEachDataLine(path, [&](std::string_view line) {
      DataPoints points = LineToPoints(line);
      RealDay day{CurvePointsOf(points), {}};
      const PointBounds bounds = BoundsOf(points);
      for (std::size_t i = 1; i < points.size(); ++i) {
        if (!points[i].valid) continue;
        points[i].x /= 360;
        points[i].y = (points[i].y - bounds.minY) / (bounds.maxY - bounds.minY);
      }
      // Days whose rates span no range cannot be scaled, nor fitted by the window.
      if (day.points.size() >= 2 && bounds.maxY > bounds.minY) {
        day.scaled = std::move(points);
        all.push_back(std::move(day));
      }
      return true;
    });
    return all;
  }();
  return days;
}

// What is fitted: the Uniform Best Fit of every day, or only of the days
// that constrained Nelson-Siegel fits (five points or more) or Svensson
// (seven or more); each curve model with its constraints and without.
enum Fitted {
  uniformBestFit,
  uniformBestFitOfNelsonSiegelDays,
  uniformBestFitOfSvenssonDays,
  nelsonSiegel,
  svensson,
  nelsonSiegelUnconstrained,
  svenssonUnconstrained,
};

// The label of `fitted`, and the fewest points of a day it fits.
const char* LabelOf(Fitted fitted) {
  switch (fitted) {
    case uniformBestFit:
      return "Uniform Best Fit";
    case uniformBestFitOfNelsonSiegelDays:
      return "Uniform Best Fit, Nelson-Siegel's days";
    case uniformBestFitOfSvenssonDays:
      return "Uniform Best Fit, Svensson's days";
    case nelsonSiegel:
      return "Nelson-Siegel";
    case svensson:
      return "Svensson";
    case nelsonSiegelUnconstrained:
      return "Nelson-Siegel, no constraints";
    case svenssonUnconstrained:
      return "Svensson, no constraints";
  }
  return "";
}

std::size_t FewestPointsOf(Fitted fitted) {
  const auto fewest = [](CurveModel model) {
    return static_cast<std::size_t>(FewestPoints(model, {}, CurveConstraints::Economic));
  };
  switch (fitted) {
    case uniformBestFitOfNelsonSiegelDays:
      return fewest(CurveModel::NelsonSiegel);
    case uniformBestFitOfSvenssonDays:
      return fewest(CurveModel::Svensson);
    default:
      return 0;
  }
}

void BM_FitEveryRealDay(benchmark::State& state) {
  const std::vector<RealDay>& days = RealDays();
  if (days.empty()) {
    state.SkipWithError("real data file ../shared/data/termdata-h15.txt is absent");
    return;
  }
  const auto fitted = static_cast<Fitted>(state.range(0));
  const bool uniform = fitted <= uniformBestFitOfSvenssonDays;
  const CurveModel model =
      fitted == nelsonSiegel || fitted == nelsonSiegelUnconstrained ? CurveModel::NelsonSiegel : CurveModel::Svensson;
  const CurveConstraints constraints = fitted == nelsonSiegelUnconstrained || fitted == svenssonUnconstrained
                                           ? CurveConstraints::None
                                           : CurveConstraints::Economic;
  std::size_t fits = 0;
  for (auto _ : state) {
    fits = 0;
    for (const RealDay& day : days) {
      if (day.points.size() < FewestPointsOf(fitted)) continue;
      if (uniform) {
        std::optional<BestFit> best = BestFitOf(day.scaled, Uniform);
        benchmark::DoNotOptimize(best);
        ++fits;
      } else {
        std::optional<CurveFit> fit = FitCurve(model, day.points, {}, constraints);
        benchmark::DoNotOptimize(fit);
        fits += fit ? 1 : 0;
      }
    }
  }
  state.counters["days"] = static_cast<double>(fits);
  state.counters["per_day"] = benchmark::Counter(
      static_cast<double>(fits), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(LabelOf(fitted));
}
BENCHMARK(BM_FitEveryRealDay)
    ->DenseRange(uniformBestFit, svenssonUnconstrained)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The constrained fit of a curve model over the days it takes against the
// Uniform Best Fit of the same days, in turns so that the machine's drift
// falls on both: vs_uniform is the ratio of their times, the goal at most 1
// for Nelson-Siegel and 12 for Svensson.
void BM_CurveFitAgainstUniform(benchmark::State& state) {
  const std::vector<RealDay>& days = RealDays();
  if (days.empty()) {
    state.SkipWithError("real data file ../shared/data/termdata-h15.txt is absent");
    return;
  }
  const CurveModel model = state.range(0) == 0 ? CurveModel::NelsonSiegel : CurveModel::Svensson;
  const auto fewest = static_cast<std::size_t>(FewestPoints(model, {}, CurveConstraints::Economic));
  std::vector<const RealDay*> fitted;
  for (const RealDay& day : days)
    if (day.points.size() >= fewest) fitted.push_back(&day);
  const auto uniform = [&fitted] {
    for (const RealDay* day : fitted) benchmark::DoNotOptimize(BestFitOf(day->scaled, Uniform));
  };
  const auto curve = [&fitted, model] {
    for (const RealDay* day : fitted) benchmark::DoNotOptimize(FitCurve(model, day->points));
  };
  InTurns(state, uniform, curve, "uniform_us", "curve_us", "vs_uniform");
  state.counters["days"] = static_cast<double>(fitted.size());
  state.SetLabel(model == CurveModel::NelsonSiegel ? "Nelson-Siegel" : "Svensson");
}
BENCHMARK(BM_CurveFitAgainstUniform)->Arg(0)->Arg(1)->Iterations(6)->Unit(benchmark::kSecond);

// `termfit fit --model svensson` of FRED's table on one job, with the
// series zero, par, forward and forward1y at every year of 1 to 30 against
// without them, whole programs in turns: series_vs_plain is the ratio of
// their times.
void BM_SeriesAgainstThePlainSvenssonFit(benchmark::State& state) {
  if (FredImport().empty()) {
    state.SkipWithError(("no term data file from " + fredTable).c_str());
    return;
  }
  const std::vector<std::string> plain = {TS_TERMFIT, "fit",      "--data", FredImport(),
                                          "--model",  "svensson", "--jobs", "1"};
  std::vector<std::string> series = plain;
  series.insert(series.end(), {"--series", "zero,par,forward,forward1y"});
  const auto run = [&state](const std::vector<std::string>& words) {
    return [&state, words] {
      if (!RunProgram(words).ok) state.SkipWithError("termfit fit failed");
    };
  };
  InTurns(state, run(plain), run(series), "plain_us", "series_us", "series_vs_plain");
}
BENCHMARK(BM_SeriesAgainstThePlainSvenssonFit)->Iterations(2)->Unit(benchmark::kSecond);

#ifdef TS_WITH_EIGEN
// Only the comparison with Eigen below uses the grid's columns and the
// hand-written solves of them.
// The columns of Svensson's least squares on a day: the constant, the slope
// and hump loadings of t1 and the hump loading of t2.
struct DayColumns {
  std::vector<double> rates;
  std::vector<std::vector<double>> firsts;   // for each t1 of the grid: constant, slope, hump
  std::vector<std::vector<double>> seconds;  // for each t2 of the grid: its hump
};

constexpr int gridSize = 61;

std::vector<DayColumns> GridColumns() {
  std::vector<DayColumns> all;
  const std::vector<RealDay>& days = RealDays();
  for (std::size_t d = 0; d < days.size(); d += 20) {
    const std::vector<CurvePoint>& points = days[d].points;
    if (points.size() < 6) continue;
    DayColumns day;
    const std::size_t n = points.size();
    for (const CurvePoint& p : points) day.rates.push_back(p.rate);
    for (int i = 0; i < gridSize; ++i) {
      const double t = 0.1 * std::pow(300.0, i / (gridSize - 1.0));
      std::vector<double> first(3 * n);
      std::vector<double> second(n);
      for (std::size_t j = 0; j < n; ++j) {
        first[j] = 1.0;
        first[n + j] = SlopeLoading(points[j].years / t);
        first[2 * n + j] = HumpLoading(points[j].years / t);
        second[j] = HumpLoading(points[j].years / (1.5 * t));
      }
      day.firsts.push_back(std::move(first));
      day.seconds.push_back(std::move(second));
    }
    all.push_back(std::move(day));
  }
  return all;
}

// The sse of every cell of the grid of each day by the hand-written QR: the
// basis of each t1 once, each t2 by the projection, as FitCurve does.
double HandGrid(const std::vector<DayColumns>& days) {
  double total = 0.0;
  for (const DayColumns& day : days) {
    const std::size_t n = day.rates.size();
    std::vector<double> sizes;
    for (const std::vector<double>& c : day.seconds) {
      double s = 0.0;
      for (double v : c) s += v * v;
      sizes.push_back(s);
    }
    for (const std::vector<double>& first : day.firsts) {
      QrBasis basis(day.rates, 4);
      for (std::size_t k = 0; k < 3; ++k) basis.Add(std::span<const double>(first).subspan(k * n, n));
      const QrBasis::Projection projection = basis.Project();
      for (std::size_t m = 0; m < day.seconds.size(); ++m) total += projection.SseWith(day.seconds[m], sizes[m]);
    }
  }
  return total;
}

// The damped step of Levenberg-Marquardt, [J; root I] x ~ [-r; 0] with two
// columns, by the hand-written QR, for the first two hump columns of each
// t1 as J.
double HandSteps(const std::vector<DayColumns>& days) {
  double total = 0.0;
  for (const DayColumns& day : days) {
    const std::size_t n = day.rates.size();
    std::vector<double> target(n + 2, 0.0);
    for (std::size_t i = 0; i < n; ++i) target[i] = -day.rates[i];
    for (std::size_t m = 0; m + 1 < day.seconds.size(); ++m) {
      QrBasis basis(target, 2);
      for (std::size_t k = 0; k < 2; ++k) {
        std::vector<double> column(n + 2, 0.0);
        std::copy(day.seconds[m + k].begin(), day.seconds[m + k].end(), column.begin());
        column[n + k] = 0.03;
        basis.Add(column);
      }
      const std::vector<double> x = basis.Betas();
      total += x[0] + x[1];
    }
  }
  return total;
}

// The same grid by Eigen: the Householder QR of the three columns of each
// t1 once and each t2 by its Q^T, or (`whole`) a QR of all four columns in
// every cell.
double EigenGrid(const std::vector<DayColumns>& days, bool whole) {
  double total = 0.0;
  for (const DayColumns& day : days) {
    const auto n = static_cast<Eigen::Index>(day.rates.size());
    const Eigen::Map<const Eigen::VectorXd> y(day.rates.data(), n);
    for (const std::vector<double>& first : day.firsts) {
      const Eigen::Map<const Eigen::MatrixXd> a(first.data(), n, 3);
      if (whole) {
        Eigen::MatrixXd full(n, 4);
        full.leftCols(3) = a;
        for (const std::vector<double>& second : day.seconds) {
          full.col(3) = Eigen::Map<const Eigen::VectorXd>(second.data(), n);
          const Eigen::HouseholderQR<Eigen::MatrixXd> qr(full);
          total += (y - full * qr.solve(y)).squaredNorm();
        }
        continue;
      }
      const Eigen::HouseholderQR<Eigen::MatrixXd> qr(a);
      const Eigen::VectorXd qty = qr.householderQ().adjoint() * y;
      const Eigen::VectorXd r = qty.tail(n - 3);
      const double rr = r.squaredNorm();
      for (const std::vector<double>& second : day.seconds) {
        const Eigen::VectorXd qtc = qr.householderQ().adjoint() * Eigen::Map<const Eigen::VectorXd>(second.data(), n);
        const double cc = qtc.tail(n - 3).squaredNorm();
        const double rc = r.dot(qtc.tail(n - 3));
        total += cc > 0 ? rr - rc * rc / cc : rr;
      }
    }
  }
  return total;
}

double EigenSteps(const std::vector<DayColumns>& days) {
  double total = 0.0;
  for (const DayColumns& day : days) {
    const auto n = static_cast<Eigen::Index>(day.rates.size());
    Eigen::VectorXd target = Eigen::VectorXd::Zero(n + 2);
    for (Eigen::Index i = 0; i < n; ++i) target[i] = -day.rates[static_cast<std::size_t>(i)];
    for (std::size_t m = 0; m + 1 < day.seconds.size(); ++m) {
      Eigen::MatrixXd j = Eigen::MatrixXd::Zero(n + 2, 2);
      for (Eigen::Index k = 0; k < 2; ++k) {
        j.col(k).head(n) = Eigen::Map<const Eigen::VectorXd>(day.seconds[m + static_cast<std::size_t>(k)].data(), n);
        j(n + k, k) = 0.03;
      }
      const Eigen::VectorXd x = j.householderQr().solve(target);
      total += x[0] + x[1];
    }
  }
  return total;
}
#endif

// What is solved: the grid of Svensson's decays with Eigen's QR reused per
// t1 as the hand-written one is, the grid with a whole QR in every cell,
// and the damped steps.
enum Solved { gridReused, gridWhole, dampedSteps };

// The hand-written QR against Eigen's on the same systems, in turns:
// eigen_vs_hand is Eigen's time over the hand-written one's (below 1:
// Eigen faster).
void BM_HandWrittenQrAgainstEigen(benchmark::State& state) {
#ifdef TS_WITH_EIGEN
  static const std::vector<DayColumns> days = GridColumns();
  if (days.empty()) {
    state.SkipWithError("real data file ../shared/data/termdata-h15.txt is absent");
    return;
  }
  const auto solved = static_cast<Solved>(state.range(0));
  double hand = 0.0;
  double eigen = 0.0;
  InTurns(
      state, [&] { hand = solved == dampedSteps ? HandSteps(days) : HandGrid(days); },
      [&] { eigen = solved == dampedSteps ? EigenSteps(days) : EigenGrid(days, solved == gridWhole); }, "hand_us",
      "eigen_us", "eigen_vs_hand");
  // Both solve the same systems.
  if (std::abs(hand - eigen) > 1e-6 * std::abs(hand)) state.SkipWithError("the two solutions differ");
  state.SetLabel(solved == gridReused ? "grid, QR per t1" : solved == gridWhole ? "grid, QR per cell" : "damped steps");
#else
  state.SkipWithError("built without Eigen (libeigen3-dev)");
#endif
}
BENCHMARK(BM_HandWrittenQrAgainstEigen)
    ->Arg(gridReused)
    ->Arg(gridWhole)
    ->Arg(dampedSteps)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
