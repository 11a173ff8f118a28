// Fuzz target of termfit chart's reader of fit's CSV, through chartCommand: the
// input is the CSV. Every run ends (a value axis that cannot be found would
// hang it, which the run's -timeout reports); a refusal is one line that
// begins with the command's name and holds no control character, whatever
// the CSV holds, and leaves no picture; an accepted CSV gives a PNG. The
// column drawn is the header's eighth (rmse_bp in a lifetime CSV) when it
// has one, else the default.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ChartCommand.h"
#include "FuzzSupport.h"
#include "platform/Console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetConsoleStream(nullptr);
  const std::string_view csv(reinterpret_cast<const char*>(data), size);
  const std::string sourcePath = ScratchPath("fits.csv");
  const std::string outPath = ScratchPath("chart.png");  // a stream without a suffix: PNG
  WriteWhole(sourcePath, csv);
  EmptyScratch(outPath);

  std::vector<std::string> args = {sourcePath, "--out", outPath, "--size", "240x200"};
  const std::string header(csv.substr(0, csv.find('\n')));
  std::size_t start = 0;
  for (int field = 0; field < 7 && start != std::string::npos; ++field) {
    start = header.find(',', start);
    if (start != std::string::npos) ++start;
  }
  if (start != std::string::npos) {
    const std::string column = header.substr(start, header.find(',', start) - start);
    if (!column.empty()) args.insert(args.end(), {"--column", column});
  }

  const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  std::ostringstream out, err;
  const int status = chartCommand.Run(args, {in, out, err});
  ::close(in);
  const std::string message = err.str();
  if (status == 0) {
    Check(ReadWhole(outPath).starts_with("\x89PNG"), "an accepted CSV gives a PNG");
    return 0;
  }
  Check(status == 1 || status == 2, "a refusal exits with 1 or 2");
  Check(message.starts_with("termfit chart: "), "a refusal says why");
  std::string lines = message;
  std::erase(lines, '\n');
  Check(!HoldsControl(lines), "with no control character");
  if (status == 1) Check(message.find('\n') == message.size() - 1, "on one line");
  Check(ReadWhole(outPath).empty(), "no picture after a refusal");
  return 0;
}
