// The search of "Best Fit" over one realistic day: the ten readable
// maturities of 9 November 2001, scaled as the program scales them.
#include <benchmark/benchmark.h>

#include <optional>

#include "model/Fit.h"
#include "state/AppState.h"

namespace {

// Terms in months and rates in percent of the elements 1 to 11; element 9
// (the unused 240-month column) is invalid, as the data file gives it.
const double dayMonths[] = {3, 6, 12, 24, 36, 60, 84, 120, 240, 240, 360};
const double dayRates[] = {1.83, 1.82, 2.02, 2.45, 2.86, 3.62, 4.09, 4.34, 0.0, 5.05, 4.88};

punten RealisticDay() {
  const double lowest = 1.82;
  const double highest = 5.05;
  punten points(12);
  for (int i = 1; i < 12; ++i) {
    points[i] = punt{i != 9, dayMonths[i - 1] / 360.0, (dayRates[i - 1] - lowest) / (highest - lowest)};
  }
  return points;
}

void BM_BestFitSearch(benchmark::State& state) {
  AppState.points = RealisticDay();
  AppState.kind = static_cast<int>(state.range(0));
  AppState.mtbf = 0.3;
  for (auto _ : state) {
    std::optional<double> tau = BestFitSearch();
    benchmark::DoNotOptimize(tau);
  }
  state.SetLabel(AppState.kind == Single ? "Single" : "Uniform");
}
BENCHMARK(BM_BestFitSearch)->Arg(Single)->Arg(Uniform);

}  // namespace
