// The files of the charts: their format and their writing.
#include "ChartFile.h"

#include "ChartOutput.h"
#include "CommandLine.h"
#include "FileOutput.h"
#include "OffscreenQt.h"
#include "platform/Bitmap.h"

Checked<std::string> ChartFormatOf(const std::string& file, std::string_view option) {
  const std::string suffix = FileSuffix(file);
  if (suffix == "svg" || suffix == "pdf") return {suffix, ""};
  Checked<std::string> raster = ImageFormatOf(file, option);
  if (!raster.value) {
    const std::size_t list = raster.problem.rfind(" (");
    if (list != std::string::npos) raster.problem.insert(list + 2, "svg, pdf, ");
  }
  return raster;
}

std::string CheckedChartOutput(const std::string& target, bool force, ImageSize size, std::string_view option) {
  const Checked<std::string> format = ChartFormatOf(target, option);
  if (!format.value) throw UsageError(format.problem);
  if (size.dotsPerInch != layoutDotsPerInch && (*format.value == "svg" || *format.value == "pdf"))
    throw UsageError("--dpi is for raster images; " + *format.value + " is resolution-free");
  RefuseToReplace(target, force);
  return *format.value;
}

void WriteChart(const ChartSpec& chart, ImageSize size, const std::string& format,
                const std::vector<std::pair<std::string, std::string>>& texts, const std::string& target, bool force,
                std::ostream& out) {
  WriteOutput(target, EncodeChart(chart, size, format, texts), out, force);
}
