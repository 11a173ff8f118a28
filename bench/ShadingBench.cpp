// The likelihood shading of the window's 393 x 505 plot for the Uniform
// model (30 exponentials per model value), with the model evaluated once per
// column against once per pixel.
#include <benchmark/benchmark.h>

#include "lifetime/LifeTime.h"
#include "platform/Bitmap.h"
#include "platform/Image.h"
#include "plot/Plot.h"

namespace {

void BM_Shading(benchmark::State& state) {
  const bool modelPerColumn = state.range(0) != 0;
  ImageControl image;
  image.resize(393, 505);
  Bitmap shade;
  shade.SetHeight(505);
  shade.SetWidth(393);
  const PlotFrame frame = MakePlotFrame(393, 505);
  for (auto _ : state) {
    DrawShading(shade, image, frame, {Uniform, 0.3, 6.4}, modelPerColumn);
    benchmark::DoNotOptimize(shade.Pixel(211, 200));
  }
  state.SetLabel(modelPerColumn ? "model per column" : "model per pixel");
}
BENCHMARK(BM_Shading)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
