// `termfit render`: the window's plot of one day, drawn without a display
// and written as a PNG file.
#include "RenderCommand.h"

#include <QApplication>
#include <cstdio>
#include <memory>
#include <optional>

#include "CommandLine.h"
#include "FileOutput.h"
#include "Kinds.h"
#include "RunState.h"
#include "calendar/Dateren.h"
#include "dataset/DataSet.h"
#include "model/Fit.h"
#include "platform/Bitmap.h"
#include "platform/Console.h"
#include "platform/Errors.h"
#include "platform/Image.h"
#include "plot/Plot.h"
#include "state/AppState.h"

namespace {

constexpr std::string_view usageText =
    "usage: termfit render --date YYYY-MM-DD --out FILE.png [--data FILE]\n"
    "                      [--kind calibrate|single|uniform|linear|quartercircle] [--mtbf 1..100]\n"
    "                      [--fit [--bleeding]] [--verbose]";

const std::vector<OptionSpec> renderOptions = {
    {"--date", true}, {"--out", true},       {"--data", true},     {"--kind", true},  {"--mtbf", true},
    {"--fit", false}, {"--bleeding", false}, {"--verbose", false}, {"--help", false},
};

// The size of the window's plot image.
constexpr int imageWidth = 393;
constexpr int imageHeight = 505;

// Qt for drawing text into bitmaps, on the offscreen platform, when no Qt
// application runs yet; the caller ends it before it returns. (One kept in a
// static would be destroyed at exit after Qt's own statics, and crash.)
std::unique_ptr<QApplication> StartQt() {
  if (QCoreApplication::instance() != nullptr) return nullptr;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's own warnings (such as a missing XDG_RUNTIME_DIR) say nothing about
  // the drawing; the command reports its own errors.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
  });
  static int argc = 1;
  static char name[] = "termfit";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}

// The state the window's start-up fills, for one drawing; emptied again at the end.
class PlotState {
 public:
  explicit PlotState(bool verbose) : run_(verbose) {
    image_.resize(imageWidth, imageHeight);
    shade_.SetHeight(imageHeight);
    shade_.SetWidth(imageWidth);
    AppState.enabled.fill(true);
    AppState.image = &image_;
    AppState.shade = &shade_;
    AppState.frame = MakePlotFrame(imageWidth, imageHeight);
  }
  TImage& Image() { return image_; }

 private:
  RunState run_;  // first in, last out: it empties AppState at the end
  TImage image_;
  Bitmap shade_;
};

}  // namespace

int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedArgs parsed = ParseArgs(args, renderOptions);
  if (!parsed.error.empty()) return ReportUsageError(err, "render", parsed.error, usageText);
  if (parsed.Has("--help")) {
    out << usageText << '\n';
    return exitOk;
  }
  if (!parsed.operands.empty())
    return ReportUsageError(err, "render", "unexpected " + Quoted(parsed.operands[0]), usageText);
  if (!parsed.Has("--date") || !parsed.Has("--out"))
    return ReportUsageError(err, "render", "--date and --out are required", usageText);
  const std::optional<CalendarDate> date = ParseIsoDate(parsed.Value("--date"));
  if (!date) return ReportUsageError(err, "render", "malformed date " + Quoted(parsed.Value("--date")), usageText);
  const std::optional<DateTexts> texts = FieldTexts(*date);
  if (!texts) return ReportUsageError(err, "render", "date outside 1962 to 2061: " + parsed.Value("--date"), usageText);
  const std::optional<std::vector<int>> kind = KindsOf(parsed.Has("--kind") ? parsed.Value("--kind") : "single", false);
  if (!kind) return ReportUsageError(err, "render", "unknown kind " + Quoted(parsed.Value("--kind")), usageText);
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

  const std::unique_ptr<QApplication> qt = StartQt();
  PlotState state(parsed.Has("--verbose"));  // destroyed before Qt ends
  try {
    AppState.points = ReadDataSet(*texts, path);
    if (AppState.points.empty()) {
      err << "termfit render: no data for " << parsed.Value("--date") << " in " << Quoted(path) << '\n';
      return exitFailure;
    }
    RedrawPlot(kind->front(), mtbf);
    if (parsed.Has("--fit")) {
      if (const std::optional<double> tau = BestFitSearch())
        DrawFitPlot(parsed.Has("--bleeding"), kind->front(), MtbfPercent(*tau));
    }
    // Written whole through WriteOutput: a failing write is seen and
    // leaves no broken image behind.
    WriteOutput(parsed.Value("--out"), state.Image().Picture()->PngBytes(), out);
    return exitOk;
  } catch (const std::exception& error) {
    err << "termfit render: " << parsed.Value("--date") << ": " << error.what() << '\n';
    return exitFailure;
  }
}
