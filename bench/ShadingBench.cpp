// The likelihood shading of the window's 393 x 505 plot for the Uniform
// model (30 exponentials per model value), with the model evaluated once per
// column against once per pixel.
#include <benchmark/benchmark.h>

#include "platform/Bitmap.h"
#include "platform/Image.h"
#include "plot/Plot.h"
#include "plot/StateScope.h"
#include "state/AppState.h"

namespace {

void BM_Shading(benchmark::State& state) {
  const bool modelPerColumn = state.range(0) != 0;
  StateScope scope(StateUse::Draw);
  scope.Image().resize(393, 505);
  Bitmap& shade = scope.Shade();
  shade.SetHeight(505);
  shade.SetWidth(393);
  AppState.frame = MakePlotFrame(393, 505);
  AppState.kind = Uniform;
  AppState.mtbf = 0.3;
  AppState.precision = 6.4;
  for (auto _ : state) {
    DrawShading(modelPerColumn);
    benchmark::DoNotOptimize(shade.Pixel(211, 200));
  }
  state.SetLabel(modelPerColumn ? "model per column" : "model per pixel");
}
BENCHMARK(BM_Shading)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
