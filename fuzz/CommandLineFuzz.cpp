// Fuzz target of the command line of every termfit command: the input is
// the command word and its arguments, one a line ("fit\n2001-11-09\n"),
// run in a scratch folder that holds a small data file and sources of
// every kind (fit's CSV, one with a value of 1e308, one saved with CR LF
// and a byte order mark, a FRED table, a dates file). A "/" in an argument
// becomes "_", so that nothing is read or written outside the folder, and
// an input that names --size or --dpi is passed over (a picture of 10000 x
// 10000 pixels is slow, not wrong); fetch asks a local port where nothing
// listens, never the network. Every run ends with 0, 1 or 2; what the
// command says on its error stream holds no control character, whatever
// the arguments hold, and a bad argument (2) comes with the usage. The
// target makes the scratch folder its working directory: give it the
// corpus and the artifact prefix as absolute paths (fuzz/run.sh does).
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ChartCommand.h"
#include "CommandLine.h"
#include "CurvesCommand.h"
#include "FetchCommand.h"
#include "FitCommand.h"
#include "ForecastCommand.h"
#include "FuzzSupport.h"
#include "ImportCommand.h"
#include "InversionsCommand.h"
#include "PcaCommand.h"
#include "RenderCommand.h"
#include "platform/Console.h"
#include "termdata/TermDataLayout.h"

namespace fs = std::filesystem;

namespace {

const Command* const commands[] = {&fetchCommand,  &importCommand, &fitCommand,      &renderCommand,    &chartCommand,
                                   &curvesCommand, &pcaCommand,    &forecastCommand, &inversionsCommand};

// The scratch folder, made once, and the working directory from then on.
const fs::path& Folder() {
  static const fs::path folder = [] {
    char pattern[] = "/tmp/termfit-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    fs::current_path(pattern);
    // fetch asks a port where nothing listens, and is refused at once.
    ::setenv("TERMFIT_FRED_URL", "http://127.0.0.1:9/fred", 1);
    ::setenv("TERMFIT_TREASURY_URL", "http://127.0.0.1:9/treasury", 1);
    ::setenv("no_proxy", "*", 1);
    ::unsetenv("FRED_API_KEY");
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(Folder(), ignored);
    });
    return fs::path(pattern);
  }();
  return folder;
}

// Puts the files the arguments may name in place, as they were, and
// removes what a run made.
void ReadyFolder() {
  for (const fs::directory_entry& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
  std::string data;
  for (std::size_t i = 1; i <= headerLines; ++i) data += "header line " + std::to_string(i) + "\r\n";
  data += "200111.08   1.95 1.90 1.88 2.10 2.60 3.00 3.70 4.20 4.40 ND 5.10 5.00\r\n";
  data += "200111.09   1.92 1.83 1.82 2.02 2.45 2.86 3.62 4.09 4.34 ND 5.05 4.88\r\n";
  data += "200111.12   2.02 1.93 1.91 2.10 2.55 2.96 3.72 4.19 4.44 ND 5.15 4.98\r\n";
  WriteWhole("termdata.txt", data);
  const std::string header = "date,kind,mtbf_percent,tau,objective,points,at_bound,rmse_bp,max_abs_bp\n";
  WriteWhole("fits.csv",
             header + "2001-11-08,single,26,0.26,0.1,10,0,12.5,30\n2001-11-09,single,27,0.27,0.1,10,1,9,20\n");
  WriteWhole("huge.csv", header + "2001-11-08,single,26,0.26,0.1,10,0,1e308,30\n");
  WriteWhole("sheet.csv", "\xEF\xBB\xBF" + header.substr(0, header.size() - 1) + "\r\n" +
                              "2001-11-08,single,26,0.26,0.1,10,0,12.5,30\r\n");
  WriteWhole("fred.csv", "DATE,DGS1,DGS10\n2001-11-09,2.02,4.34\n2001-11-12,2.05,4.40\n");
  WriteWhole("dates.txt", "# days\n2001-11-09\n2001-11-12\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetConsoleStream(nullptr);
  std::vector<std::string> words;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string word(rest.substr(0, end));
    for (char& c : word)
      if (c == '/') c = '_';
    if (word.find("size") != std::string::npos || word.find("dpi") != std::string::npos) return 0;
    words.push_back(std::move(word));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  if (words.empty()) return 0;
  const Command* command = nullptr;
  for (const Command* named : commands)
    if (words[0] == named->Declared().name) command = named;
  if (command == nullptr) return 0;

  ReadyFolder();
  const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  std::ostringstream out, err;
  const int status = command->Run(std::vector<std::string>(words.begin() + 1, words.end()), {in, out, err});
  ::close(in);
  Check(status == 0 || status == 1 || status == 2, "the exit status is 0, 1 or 2");
  std::string said = err.str();
  std::erase(said, '\n');
  Check(!HoldsControl(said), "what the command says holds no control character");
  if (status == 2)
    Check(err.str().find("usage: termfit " + std::string(command->Declared().name)) != std::string::npos,
          "a bad argument comes with the usage");
  return 0;
}
