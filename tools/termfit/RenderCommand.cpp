// `termfit render`: the window's plot of one day, drawn without a display
// and written as an image file.
#include "RenderCommand.h"

#include <unistd.h>

#include <memory>
#include <optional>
#include <utility>

#include "CommandLine.h"
#include "Days.h"
#include "FileOutput.h"
#include "Kinds.h"
#include "OffscreenQt.h"
#include "dataset/DataSet.h"
#include "model/Fit.h"
#include "platform/Bitmap.h"
#include "platform/Console.h"
#include "platform/Errors.h"
#include "platform/Image.h"
#include "plot/Plot.h"
#include "plot/PlotTexts.h"
#include "plot/StateScope.h"
#include "state/AppState.h"
#include "termdata/Begrepen.h"

const CommandSpec renderCommand = {
    "render",
    "draw the plot of one day as an image",
    "Draws the window's plot of one day after \"Read Data : \" (and \"Best Fit\" with --fit) and saves it; a PNG "
    "file also says in text chunks what it shows.",
    {
        Valued("--date", ValueKind::Day, "YYYY-MM-DD", "the day, 1962 to 2061").Required(),
        Valued("--out", ValueKind::Path, "FILE",
               "the image to write; its suffix names the format (png, bmp, jpg ... as Qt writes them)")
            .Required(),
        Flag("--force", "replace FILE when it exists").Within("--out"),
        Valued("--data", ValueKind::Path, "FILE",
               "the term data file, or a folder holding termdata.txt (default termdata.txt)")
            .Fallback(dataFileName),
        Valued("--kind", ValueKind::Kind, "KIND", "calibrate, single (the default), uniform, linear or quartercircle")
            .Fallback("single"),
        Valued("--mtbf", ValueKind::Whole, "N", "the MTBF in percent, 1 to 100 (default 30)")
            .Range(1, 100)
            .Fallback("30"),
        Flag("--fit", "run \"Best Fit\" after reading"),
        Flag("--bleeding", "shade the plot by the closeness score").Within("--fit"),
        Flag("--verbose", "the window's console record on standard error"),
    },
    {},
    "",
};

namespace {

// What `termfit render` is asked to do.
struct RenderRequest {
  Day day;
  std::string target;
  bool force = false;
  std::string path;  // the data file
  int kind = Single;
  int mtbf = 30;
  bool fit = false;
  bool bleeding = false;
  bool verbose = false;
};

RenderRequest RenderRequestOf(const ParsedArgs& parsed) {
  return {DayOfDate(*parsed.Get<CalendarDate>("--date")),
          *parsed.Get<std::string>("--out"),
          parsed.Has("--force"),
          DataFileIn(*parsed.Get<std::string>("--data")),
          parsed.Get<std::vector<int>>("--kind")->front(),
          *parsed.Get<int>("--mtbf"),
          parsed.Has("--fit"),
          parsed.Has("--bleeding"),
          parsed.Has("--verbose")};
}

// Draws the plot that `request` asks for in the image of the scope and
// gives the PNG text chunks that say what it shows; a note on a cut line on
// `err`. Throws PlatformError when the day has no data.
std::vector<std::pair<std::string, std::string>> DrawRequested(const RenderRequest& request, std::ostream& err) {
  const Day& day = request.day;
  StartPlot([&] { return ReadDataSetOfKey(day.key, request.path); });
  if (AppState.points.empty()) throw PlatformError(NoDataSetReason(day, request.path));
  const std::string cut = CutLineNote(day, request.path);
  if (!cut.empty()) err << "termfit render: " << day.iso << ": " << cut << '\n';
  ShownPlot shown{day.iso, request.kind, request.mtbf, std::nullopt, request.path, "termfit"};
  RedrawPlot(request.kind, shown.mtbfPercent);
  // BestFitSearch finds a tau for every day with data, the only days drawn.
  if (request.fit) {
    if (const std::optional<double> tau = BestFitSearch()) {
      shown.mtbfPercent = MtbfPercent(*tau);
      DrawFitPlot(request.bleeding, request.kind, shown.mtbfPercent);
      shown.fit = PlotFit{*tau, FitObjective(*tau)};
    }
  }
  return PlotTexts(shown);
}

int Render(const RenderRequest& request, std::ostream& out, std::ostream& err) {
  const std::unique_ptr<QApplication> qt = StartOffscreenQt();
  const std::string format = CheckedImageOutput(request.target, request.force);
  StateScope state(StateUse::Draw, request.path);  // ends before Qt
  const ConsoleRedirect console(request.verbose ? stderr : nullptr);
  state.Image().resize(plotImageWidth, plotImageHeight);
  try {
    const std::vector<std::pair<std::string, std::string>> texts = DrawRequested(request, err);
    // Written through WriteOutput: a failing write is seen and leaves no
    // broken image behind.
    WriteOutput(request.target, state.Image().Picture()->Encoded(format, texts), out, request.force);
    return exitOk;
  } catch (const std::exception& error) {
    err << "termfit render: " << request.day.iso << ": " << MessageOf(error) << '\n';
    return exitFailure;
  }
}

int RenderBody(const ParsedArgs& parsed, const CommandStreams& streams) {
  return Render(RenderRequestOf(parsed), streams.out, streams.err);
}

}  // namespace

int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunDeclared(renderCommand, RenderBody, args, {STDIN_FILENO, out, err});
}
