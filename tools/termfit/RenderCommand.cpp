// `termfit render`: the window's plot of one day, drawn without a display
// and written as an image file.
#include "RenderCommand.h"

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
#include "plot/StateScope.h"
#include "state/AppState.h"

namespace {

constexpr std::string_view usageText =
    "usage: termfit render --date YYYY-MM-DD --out FILE [--data FILE]\n"
    "                      [--kind calibrate|single|uniform|linear|quartercircle] [--mtbf 1..100]\n"
    "                      [--fit [--bleeding]] [--force] [--verbose]";

constexpr std::string_view helpText =
    "\n"
    "Draws the window's plot of one day after \"Read Data : \" (and \"Best Fit\"\n"
    "with --fit) and saves it; a PNG file also says in text chunks what it shows.\n"
    "  --date YYYY-MM-DD   the day, 1962 to 2061\n"
    "  --out FILE          the image to write; its suffix names the format\n"
    "                      (png, bmp, jpg ... as Qt writes them)\n"
    "  --data FILE         the term data file (default termdata.txt)\n"
    "  --kind KIND         calibrate, single (the default), uniform, linear or\n"
    "                      quartercircle\n"
    "  --mtbf N            the MTBF in percent, 1 to 100 (default 30)\n"
    "  --fit               run \"Best Fit\" after reading\n"
    "  --bleeding          with --fit: shade the plot by the closeness score\n"
    "  --force             replace FILE when it exists\n"
    "  --verbose           the window's console record on standard error\n";

const std::vector<KnownOption> renderOptions = {
    {"--date", true}, {"--out", true},       {"--data", true},   {"--kind", true},     {"--mtbf", true},
    {"--fit", false}, {"--bleeding", false}, {"--force", false}, {"--verbose", false}, {"--help", false},
};

}  // namespace

int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedArgs parsed = ParseArgs(args, renderOptions);
  if (!parsed.error.empty()) return ReportUsageError(err, "render", parsed.error, usageText);
  if (parsed.Has("--help")) {
    out << usageText << '\n' << helpText;
    return exitOk;
  }
  if (!parsed.operands.empty())
    return ReportUsageError(err, "render", "unexpected " + Quoted(parsed.operands[0]), usageText);
  if (!parsed.Has("--date") || !parsed.Has("--out"))
    return ReportUsageError(err, "render", "--date and --out are required", usageText);
  const Checked<Day> day = ParseDay(parsed.Value("--date"));
  if (!day.value) return ReportUsageError(err, "render", day.problem, usageText);
  const Checked<std::vector<int>> kind = ParseKinds(parsed, false);
  if (!kind.value) return ReportUsageError(err, "render", kind.problem, usageText);
  const int selectedKind = kind.value->front();
  int mtbf = 30;
  if (parsed.Has("--mtbf")) {
    const std::string text = parsed.Value("--mtbf");
    if (text.size() > 3 || !IsDigitText(text) || StrToInt(text) < 1 || StrToInt(text) > 100)
      return ReportUsageError(err, "render", "--mtbf takes a whole percentage from 1 to 100, not " + Quoted(text),
                              usageText);
    mtbf = StrToInt(text);
  }
  if (parsed.Has("--bleeding") && !parsed.Has("--fit"))
    return ReportUsageError(err, "render", "--bleeding shades the plot of --fit only", usageText);
  const std::string path = parsed.Has("--data") ? parsed.Value("--data") : dataFileName;
  const std::string target = parsed.Value("--out");

  const std::unique_ptr<QApplication> qt = StartOffscreenQt();
  const Checked<std::string> format = ImageFormatOf(target);
  if (!format.value) return ReportUsageError(err, "render", format.problem, usageText);
  try {
    RefuseToReplace(target, parsed.Has("--force"));
  } catch (const IoError& error) {
    err << "termfit render: " << error.what() << '\n';
    return exitFailure;
  }
  StateScope state(StateUse::Draw, path);  // ends before Qt
  const ConsoleRedirect console(parsed.Has("--verbose") ? stderr : nullptr);
  state.Image().resize(plotImageWidth, plotImageHeight);
  const std::string& iso = day.value->iso;
  try {
    StartPlot([&] { return ReadDataSetOfKey(day.value->key, path); });
    if (AppState.points.empty()) {
      err << "termfit render: " << iso << ": " << NoDataSetReason(*day.value, path) << '\n';
      return exitFailure;
    }
    RedrawPlot(selectedKind, mtbf);
    std::vector<std::pair<std::string, std::string>> texts = {{"Date", iso}, {"Kind", kindNames[selectedKind]}};
    if (parsed.Has("--fit")) {
      if (const std::optional<double> tau = BestFitSearch()) {
        mtbf = MtbfPercent(*tau);
        DrawFitPlot(parsed.Has("--bleeding"), selectedKind, mtbf);
        texts.push_back({"MTBF", std::to_string(mtbf) + "%"});
        texts.push_back({"Tau", SeventeenDigits(*tau)});
        texts.push_back({"Objective", SeventeenDigits(FitObjective(*tau))});
      }
    } else {
      texts.push_back({"MTBF", std::to_string(mtbf) + "%"});
    }
    texts.push_back({"Data file", path});
    texts.push_back({"Software", "termfit"});
    // Written through WriteOutput: a failing write is seen and leaves no
    // broken image behind.
    WriteOutput(target, state.Image().Picture()->Encoded(*format.value, texts), out);
    return exitOk;
  } catch (const std::exception& error) {
    err << "termfit render: " << iso << ": " << MessageOf(error) << '\n';
    return exitFailure;
  }
}
