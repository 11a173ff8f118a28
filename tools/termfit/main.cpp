// termfit, the whole command-line companion: every command, the drawing
// ones (render, chart, curves) with Qt. Installed as termfit-draw, which
// termfit's launcher runs for all but fit, import and fetch.
#include "ChartCommand.h"
#include "CurvesCommand.h"
#include "Dispatch.h"
#include "FetchCommand.h"
#include "FitCommand.h"
#include "ForecastCommand.h"
#include "ImportCommand.h"
#include "InversionsCommand.h"
#include "PcaCommand.h"
#include "RenderCommand.h"

namespace {

const Command* const subcommands[] = {&fetchCommand,  &importCommand,     &fitCommand, &renderCommand,  &chartCommand,
                                      &curvesCommand, &inversionsCommand, &pcaCommand, &forecastCommand};

}  // namespace

int main(int argc, char** argv) { return RunTermfit(argc, argv, subcommands); }
