// Bad and hostile files, end to end: each data file through the window's
// "Read Data : " (its message box, the idle state, the data set shown before
// kept) and through termfit fit, render and import (exit status, message, no
// output or temporary file left); each output path through render and import.
#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ChartCommand.h"
#include "CurvesCommand.h"
#include "FileOutput.h"
#include "FitCommand.h"
#include "FitsTable.h"
#include "ForecastCommand.h"
#include "ImportCommand.h"
#include "InversionsCommand.h"
#include "PcaCommand.h"
#include "RenderCommand.h"
#include "WindowFixture.h"
#include "calendar/Date.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

const std::string day1108 = "200111.08   1.95 1.90 1.88 2.10 2.60 3.00 3.70 4.20 4.40 ND 5.10 5.00";
const std::string goodFile = TermFile({day1108, line20011109});
// A FRED table of one day, the source of the imports into the output paths.
const std::string fredTable = "DATE,DGS1,DGS10\n2001-11-09,2.02,4.34\n";
const std::string overLong = std::string((std::size_t{1} << 20) + 10, ' ');

// What makes the files of a case in the working directory `dir`, which holds
// the good termdata.txt when it runs. An empty text means the case runs; any
// other is the reason it is skipped.
using Make = std::function<std::string(const TempWorkDir& dir)>;

Make DataFile(std::string content) {
  return [content](const TempWorkDir& dir) {
    dir.Write("termdata.txt", content);
    return std::string();
  };
}

// A character device node with the numbers of /dev/full (1, 7) or /dev/null
// (1, 3), made for the test.
std::string MakeDevice(const fs::path& path, unsigned minor) {
  fs::remove(path);
  if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0)
    return "making a device node is not permitted here: " + std::string(std::strerror(errno));
  return "";
}

// Bytes of every value but 26 in an order of no meaning, the same in every run.
std::string BinaryBytes() {
  std::string bytes(64 * 1024, '\0');
  std::uint32_t state = 12345;
  for (char& c : bytes) {
    state = state * 1664525u + 1013904223u;
    c = static_cast<char>(state >> 24);
    if (c == 26) c = 0;  // a character 26 would end the data: a case of its own
  }
  return bytes;
}

// Makes `path` a folder in which no file can be made, also by root: mode
// 0555 and, when permission checks pass all the same, the immutable
// attribute. Gives the reason when it cannot, else "".
std::string MakeUnwritableFolder(const fs::path& path) {
  fs::create_directory(path);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  if (::access(path.c_str(), W_OK) != 0) return "";
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int flags = 0;
  const bool immutable = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                         ::ioctl(fd, FS_IOC_SETFLAGS, (flags |= FS_IMMUTABLE_FL, &flags)) == 0;
  if (fd >= 0) ::close(fd);
  if (immutable) return "";
  return "permission checks pass for this user (root) and the folder cannot be made immutable here, so no folder "
         "is unwritable";
}

// Takes the immutable attribute off the folder `path`, if it exists, so that
// it can be removed.
void MakeRemovable(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL) != 0) {
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  ::close(fd);
}

// Why making a file in an unwritable folder fails: the permission checks,
// or for root the immutable attribute.
const std::string unwritableReason = ::geteuid() == 0 ? "Operation not permitted" : "Permission denied";

struct Expected {
  int status;
  std::string err;  // standard error, exactly
};

struct BadFile {
  const char* name;
  Make make;
  // The window after "Read Data : " of 2001-11-09: the message box text, or
  // "" when none shows; then the console lines of the read, the key line
  // first unless they hold it.
  std::string message;
  Lines console;
  Expected fit;     // termfit fit over the whole file
  Expected render;  // termfit render --date 2001-11-09 --out <output>
  // termfit import: the source ("" for none), and --force --out <output>.
  std::string importSource;
  Expected import;
  std::string output = "plot.png";
  // Checks what the commands left in the working directory `dir`, if given.
  std::function<void(const fs::path& dir)> after = nullptr;
  // The file that a command writing successfully makes when it is absent,
  // when it is not the output itself (a link leads to it).
  std::string created = "";
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

const Lines notFound = {"Not Found"};
const std::string key1109 = "200111.09";
// The read of a file without a data line: the reason, named once (a first
// read of the file as it stands), the key and "Not Found".
Lines NoDataLineRead(const std::string& reason) { return {reason, key1109, "Not Found"}; }
const Lines noDataLineRead = NoDataLineRead(
    "\"termdata.txt\" holds no data line (no line after its 41 header lines begins with the key YYYYMM.DD of a day)");
// The listing of 2001-11-09 after its key line.
const Lines read1109(listing20011109.begin() + 1, listing20011109.end());
const Expected fitOk{0, ""};
const Expected renderOk{0, ""};
const std::string noImport;  // the case runs no import
const Expected notRun{};

std::string NoDataLine(const std::string& before = "") {
  return before +
         "termfit fit: \"termdata.txt\" holds no data line (no line after its 41 header lines begins with the key "
         "YYYYMM.DD of a day)\n";
}
const Expected noDataLine{1, NoDataLine()};
// render without data for 2001-11-09: the file has no line of it, or the
// line holds no rate.
const Expected renderNoLine{1, "termfit render: 2001-11-09: not in \"termdata.txt\": it has no line 200111.09\n"};
const Expected renderNoRate{
    1, "termfit render: 2001-11-09: no data on that day: line 200111.09 of \"termdata.txt\" holds no rate\n"};

Expected Refused(const std::string& message) { return {1, "termfit fit: " + message + "\n"}; }
Expected RenderRefused(const std::string& message) { return {1, "termfit render: 2001-11-09: " + message + "\n"}; }
Expected ImportRefused(const std::string& message) { return {1, "termfit import: " + message + "\n"}; }

// A data file that cannot be opened as one: `replace` puts something else,
// or nothing, where termdata.txt was and gives the reason to skip, if any.
// The window, fit, render and the import of it as a source all refuse it
// with `message`.
BadFile Unopenable(const char* name, std::function<std::string(const fs::path& file)> replace,
                   const std::string& message) {
  const Make make = [replace](const TempWorkDir& work) {
    const fs::path file = work.Path() / "termdata.txt";
    fs::remove(file);
    return replace(file);
  };
  return BadFile{
      name, make, message, {}, Refused(message), RenderRefused(message), "termdata.txt", ImportRefused(message)};
}

// An output path of a good data file that render and import both write,
// through `make`; `after` and `created` as in BadFile.
BadFile Written(const char* name, Make make, std::string output = "plot.png",
                std::function<void(const fs::path& dir)> after = nullptr, std::string created = "") {
  return BadFile{name,
                 std::move(make),
                 "",
                 read1109,
                 fitOk,
                 renderOk,
                 "fred.csv",
                 {0, ""},
                 std::move(output),
                 std::move(after),
                 std::move(created)};
}

// An output path of a good data file that render and import both refuse
// with `message`.
BadFile Unwritable(const char* name, Make make, const std::string& message, std::string output = "plot.png") {
  return BadFile{name,
                 std::move(make),
                 "",
                 read1109,
                 fitOk,
                 RenderRefused(message),
                 "fred.csv",
                 ImportRefused(message),
                 std::move(output)};
}

// The names below `dir` with what each is (file, link, FIFO, ...).
std::map<std::string, fs::file_type> Listing(const fs::path& dir) {
  std::map<std::string, fs::file_type> entries;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    entries[entry.path().lexically_relative(dir).string()] = entry.symlink_status().type();
  return entries;
}

class BadFileTest : public WindowFixture, public testing::WithParamInterface<BadFile> {
 protected:
  // Runs one termfit command and checks it against `expected`.
  void CheckCommand(CommandEntry run, const Lines& args, const Expected& expected) {
    SCOPED_TRACE(testing::PrintToString(args));
    const CommandOutcome outcome = RunCommand(run, args);
    EXPECT_EQ(outcome.status, expected.status);
    EXPECT_EQ(outcome.err, expected.err);
  }

  void TearDown() override {
    MakeRemovable(dir_.Path() / "out");
    WindowFixture::TearDown();
  }
};

TEST_P(BadFileTest, IsRefusedWithAMessageOrReadAndChangesNothingElse) {
  const BadFile& c = GetParam();
  Open(goodFile);
  const DataPoints before = form_->DataSet();
  const QImage shown = form_->plotImage->Picture()->Image();
  ASSERT_EQ(before.size(), 12u);
  const std::string skip = c.make(dir_);
  if (!skip.empty()) GTEST_SKIP() << skip;

  // The window: the date is read again from the file of the case.
  Console();
  form_->readDataButton->click();
  Lines console = c.console;
  if (std::find(console.begin(), console.end(), key1109) == console.end()) console.insert(console.begin(), key1109);
  EXPECT_EQ(Console(), console);
  EXPECT_TRUE(Idle());
  if (c.message.empty()) {
    EXPECT_TRUE(messages_.empty()) << messages_.front().text;
  } else {
    // A data file that cannot be opened: the window adds where it looked.
    const std::string text = c.message.starts_with("cannot open ") ? c.message + DataFileHint(dir_.Path()) : c.message;
    EXPECT_EQ(messages_, (std::vector<Message>{{caption, text}}));
    EXPECT_EQ(form_->DataSet(), before);
    EXPECT_EQ(form_->plotImage->Picture()->Image(), shown);
  }
  Close();

  // termfit: nothing is left behind but what a command wrote successfully.
  const std::map<std::string, fs::file_type> listing = Listing(dir_.Path());
  CheckCommand(fitCommand, {"--data", "termdata.txt"}, c.fit);
  // Both with --force, the one rule for outputs that exist: a file they
  // would replace (also through a link) is replaced only with it.
  CheckCommand(renderCommand, {"--date", "2001-11-09", "--data", "termdata.txt", "--force", "--out", c.output},
               c.render);
  if (!c.importSource.empty()) CheckCommand(importCommand, {"--force", "--out", c.output, c.importSource}, c.import);
  std::map<std::string, fs::file_type> expected = listing;
  const std::string created = c.created.empty() ? c.output : c.created;
  if ((c.render.status == 0 || (!c.importSource.empty() && c.import.status == 0)) && !listing.count(created))
    expected[created] = fs::file_type::regular;
  EXPECT_EQ(Listing(dir_.Path()), expected);
  if (c.after) c.after(dir_.Path());
}

// For the output paths the data file is good; what differs is where the
// image and the imported file go.
Make Output(std::function<std::string(const fs::path&)> make) {
  return [make](const TempWorkDir& dir) {
    dir.Write("fred.csv", fredTable);
    return make(dir.Path());
  };
}

INSTANTIATE_TEST_SUITE_P(
    DataFilesAndOutputs, BadFileTest,
    testing::Values(
        Unopenable(
            "Missing", [](const fs::path&) { return std::string(); },
            "cannot open \"termdata.txt\": No such file or directory"),
        [] {
          BadFile folder = Unopenable(
              "Directory",
              [](const fs::path& file) {
                fs::create_directory(file);
                return std::string();
              },
              "\"termdata.txt\" is a directory, not a regular file");
          // fit and render take a folder for the termdata.txt in it, which this one lacks.
          const std::string missing = "cannot open \"termdata.txt/termdata.txt\": No such file or directory";
          folder.fit = Refused(missing);
          folder.render = RenderRefused(missing);
          return folder;
        }(),
        Unopenable(
            "Fifo",
            [](const fs::path& file) { return std::string(::mkfifo(file.c_str(), 0644) == 0 ? "" : "mkfifo failed"); },
            "\"termdata.txt\" is a FIFO, not a regular file"),
        Unopenable(
            "SymlinkToADevice",
            [](const fs::path& file) {
              fs::create_symlink("/dev/zero", file);
              return std::string();
            },
            "\"termdata.txt\" is a character device, not a regular file"),
        BadFile{"Empty", DataFile(""), "", noDataLineRead, noDataLine, renderNoLine, noImport, notRun},
        BadFile{"FortyOneLines", DataFile(TermFile({})), "", noDataLineRead, noDataLine, renderNoLine, noImport,
                notRun},
        BadFile{"KeyOnly",
                DataFile(TermFile({"200111.09"})),
                "",
                {"No Data"},
                {1, "termfit fit: no data for any day in \"termdata.txt\"\n"},
                renderNoRate,
                noImport,
                notRun},
        BadFile{"BinaryBytes", DataFile(BinaryBytes()), "", noDataLineRead, noDataLine, renderNoLine, noImport, notRun},
        BadFile{"Char26InTheHeader",
                DataFile("h1\r\nh2\r\nh3\x1A\r\n" + TermFile({line20011109})),
                "",
                NoDataLineRead("\"termdata.txt\": the data ends at a character 26 in line 3, before any data line"),
                {1, NoDataLine("termfit fit: \"termdata.txt\": the data ends at a character 26 in line 3\n")},
                {1,
                 "termfit render: 2001-11-09: not in \"termdata.txt\": the data ends at a character 26 in line 3, "
                 "before any line 200111.09\n"},
                noImport,
                notRun},
        BadFile{"Char26InADataLine",
                // Read up to the character: 1.92 (piece 0, dropped), 1.83, 1.82, 2.02.
                DataFile(TermFile({day1108, "200111.09   1.92 1.83 1.82 2.02\x1A 2.45 2.86", line20011109})),
                "",
                {" Term Rate", "    3 1.83", "    6 1.82", "   12 2.02"},
                {0, "termfit fit: \"termdata.txt\": the data ends at a character 26 in line 43\n"},
                {0,
                 "termfit render: 2001-11-09: \"termdata.txt\": the data ends at a character 26 in line 43, within the "
                 "line 200111.09\n"},
                noImport,
                notRun},
        BadFile{"CarriageReturnLineEnds",
                // One line without a line feed: all of it is the first header line.
                DataFile([] {
                  std::string text = goodFile;
                  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; ++at)
                    text.erase(at + 1, 1);
                  return text;
                }()),
                "", noDataLineRead, noDataLine, renderNoLine, noImport, notRun},
        BadFile{"OverLongMatchingLine",
                DataFile(TermFile({day1108, line20011109 + overLong})),
                "\"termdata.txt\", line 43 is longer than 1048576 bytes",
                {},
                {0, "termfit fit: 2001-11-09: \"termdata.txt\", line 43 is longer than 1048576 bytes\n"},
                RenderRefused("\"termdata.txt\", line 43 is longer than 1048576 bytes"),
                noImport,
                notRun},
        BadFile{"OverLongOtherLine",
                // Passed over by the lookups; the fit over the whole file
                // gives it as the reason of its day and fits the others.
                DataFile(TermFile({day1108 + overLong, line20011109})),
                "",
                read1109,
                {0, "termfit fit: 2001-11-08: \"termdata.txt\", line 42 is longer than 1048576 bytes\n"},
                renderOk,
                noImport,
                notRun},
        BadFile{"OverflowingDigitRun",
                DataFile(TermFile({day1108, "200111.09   X 99999999999999999999 1.0"})),
                "\"99999999999999999999\" holds a digit run beyond the 32-bit range (in \"termdata.txt\", line "
                "200111.09)",
                {},
                {0,
                 "termfit fit: 2001-11-09: \"99999999999999999999\" holds a digit run beyond the 32-bit range (in "
                 "\"termdata.txt\", line 200111.09)\n"},
                RenderRefused("\"99999999999999999999\" holds a digit run beyond the 32-bit range (in "
                              "\"termdata.txt\", line 200111.09)"),
                noImport,
                notRun},
        Written("OutputIsASymlink",
                // The link stays and the file it leads to is replaced.
                Output([](const fs::path& dir) {
                  std::ofstream(dir / "real.png") << "old";
                  fs::create_symlink("real.png", dir / "plot.png");
                  return std::string();
                }),
                "plot.png",
                [](const fs::path& dir) {
                  EXPECT_EQ(ReadFile(dir / "real.png").rfind("Daily yields", 0), 0u)
                      << "the import did not replace the link's file";
                }),
        Written(
            "OutputIsASymlinkToAFileStillToBeMade",
            // A relative link is taken from the folder of the link.
            Output([](const fs::path& dir) {
              fs::create_directory(dir / "links");
              fs::create_symlink("../new.png", dir / "links" / "plot.png");
              return std::string();
            }),
            "links/plot.png",
            [](const fs::path& dir) {
              EXPECT_EQ(fs::read_symlink(dir / "links" / "plot.png"), "../new.png");
              EXPECT_EQ(ReadFile(dir / "new.png").rfind("Daily yields", 0), 0u)
                  << "the import did not write the link's file";
            },
            "new.png"),
        Unwritable("OutputIsAFullDevice", Output([](const fs::path& dir) { return MakeDevice(dir / "plot.png", 7); }),
                   "cannot write \"plot.png\": No space left on device"),
        Written("OutputIsANullDevice", Output([](const fs::path& dir) { return MakeDevice(dir / "plot.png", 3); })),
        Unwritable("OutputIsAFifo", Output([](const fs::path& dir) {
                     return std::string(::mkfifo((dir / "plot.png").c_str(), 0644) == 0 ? "" : "mkfifo failed");
                   }),
                   "cannot write \"plot.png\": it is a FIFO that no process reads"),
        Unwritable("OutputInAnUnwritableFolder",
                   Output([](const fs::path& dir) { return MakeUnwritableFolder(dir / "out"); }),
                   "cannot create \"out/plot.png\": " + unwritableReason, "out/plot.png")),
    [](const testing::TestParamInfo<BadFile>& caseInfo) { return std::string(caseInfo.param.name); });

// "-" as the output: render and import write standard output and make no
// file; the import's summary goes to standard error instead.
TEST(OutputPaths, DashWritesStandardOutput) {
  TempWorkDir dir;
  dir.Write("termdata.txt", goodFile);
  dir.Write("fred.csv", fredTable);
  const CommandOutcome render = RunCommand(renderCommand, {"--date", "2001-11-09", "--out", "-"});
  EXPECT_EQ(render.status, 0);
  EXPECT_EQ(render.err, "");
  EXPECT_FALSE(
      QImage::fromData(reinterpret_cast<const uchar*>(render.out.data()), static_cast<int>(render.out.size()), "png")
          .isNull());
  const CommandOutcome import = RunCommand(importCommand, {"--out", "-", "fred.csv"});
  EXPECT_EQ(import.status, 0);
  EXPECT_EQ(import.out.rfind("Daily yields", 0), 0u);
  EXPECT_NE(import.out.find("\r\n200111.09   ND ND ND 2.02 ND ND ND ND 4.34 ND ND ND\r\n"), std::string::npos);
  EXPECT_EQ(import.err, "wrote 1 date (2001-11-09 to 2001-11-09) to \"-\"\n");
  EXPECT_NE(import.out.find("\r\nDates 2001-11-09 to 2001-11-09, 1 line.\r\n"), std::string::npos);
  EXPECT_EQ(Listing(dir.Path()).size(), 2u);
}

// A name with an escape sequence and a line end in it reaches standard
// error escaped, from every command and every message that names a file.
TEST(OutsideText, HostileNamesAreShownEscaped) {
  TempWorkDir dir;
  const std::string hostile = "x\x1B[2J\n.txt";
  const std::string shown = "\"x\\x1B[2J\\x0A.txt\"";
  dir.Write("termdata.txt", goodFile);
  dir.Write("fred.csv", fredTable);
  ASSERT_EQ(::mkfifo((dir.Path() / ("fifo" + hostile)).c_str(), 0644), 0);
  dir.Write("old" + hostile, "old");
  struct Case {
    CommandEntry run;
    Lines args;
    std::string err;
  };
  const Case cases[] = {
      {fitCommand, {"--data", hostile}, "termfit fit: cannot open " + shown + ": No such file or directory\n"},
      {fitCommand,
       {"--data", "fifo" + hostile},
       "termfit fit: \"fifo" + shown.substr(1) + " is a FIFO, not a regular file\n"},
      {fitCommand,
       {"--out", "old" + hostile, "2001-11-09"},
       "termfit fit: \"old" + shown.substr(1) + " exists already; give --force to replace it\n"},
      {renderCommand,
       {"--date", "2001-11-09", "--out", "p.png", "--data", hostile},
       "termfit render: 2001-11-09: cannot open " + shown + ": No such file or directory\n"},
      {chartCommand,
       {hostile, "--out", "c.png"},
       "termfit chart: cannot open " + shown + ": No such file or directory\n"},
      {importCommand,
       {"--out", "o.txt", hostile},
       "termfit import: cannot open " + shown + ": No such file or directory\n"},
      {importCommand, {"--out", "o.txt", "--bogus\x1B"}, "termfit import: unknown option \"--bogus\\x1B\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandOutcome outcome = RunCommand(c.run, c.args);
    EXPECT_NE(outcome.status, 0);
    EXPECT_EQ(outcome.err.substr(0, c.err.size()), c.err);
    EXPECT_EQ(outcome.err.find('\x1B'), std::string::npos);
  }
  // A PNG's text chunks name the data file without its control characters.
  dir.Write(hostile, goodFile);
  ASSERT_EQ(RunCommand(renderCommand, {"--date", "2001-11-09", "--out", "named.png", "--data", hostile}).status, 0);
  EXPECT_EQ(QImage(QString::fromStdString((dir.Path() / "named.png").string())).text("Data file").toStdString(),
            "x\\x1B[2J\\x0A.txt");
}

// termfit itself, started as a process of its own: standard input from
// `input`, standard output to `output` (opened with `outputFlags`; either
// left closed for ""), its
// standard error captured; its data (heap, stacks, private mappings)
// limited to `dataLimit` bytes when that is not 0, so that a program that
// holds more fails (or its whole address space, with `limited`
// RLIMIT_AS); ended by SIGALRM after `seconds` when that is not 0.
class Program {
 public:
  Program(const Lines& args, const std::string& input, const std::string& output,
          int outputFlags = O_WRONLY | O_CREAT | O_TRUNC, rlim_t dataLimit = 0, int limited = RLIMIT_DATA,
          unsigned seconds = 0) {
    if (::pipe2(err_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for standard error");
    std::vector<std::string> words = {TS_TERMFIT};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only calls that are safe after a fork of a program with threads.
      const int in = input.empty() ? -1 : ::open(input.c_str(), O_RDONLY);
      const int out = output.empty() ? -1 : ::open(output.c_str(), outputFlags, 0644);
      if ((in < 0 && !input.empty()) || (out < 0 && !output.empty()) || ::dup2(err_[1], 2) < 0) ::_exit(126);
      if (in < 0 ? ::close(0) < 0 && errno != EBADF : ::dup2(in, 0) < 0) ::_exit(126);
      if (out < 0 ? ::close(1) < 0 && errno != EBADF : ::dup2(out, 1) < 0) ::_exit(126);
      const rlimit limit{dataLimit, dataLimit};
      if (dataLimit != 0 && ::setrlimit(limited, &limit) != 0) ::_exit(126);
      if (seconds != 0) ::alarm(seconds);  // kept across the exec
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(err_[1]);
    if (pid_ < 0) throw std::runtime_error("cannot start termfit");
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  struct Outcome {
    int status = -1;  // the exit status; -1 when a signal ended it
    std::string err;
  };

  Outcome Wait() {
    Outcome outcome;
    char buffer[4096];
    for (ssize_t got; (got = ::read(err_[0], buffer, sizeof buffer)) > 0;)
      outcome.err.append(buffer, static_cast<std::size_t>(got));
    ::close(err_[0]);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
  }

 private:
  pid_t pid_ = -1;
  int err_[2] = {-1, -1};
};

// The names in `dir` that a write through a temporary file leaves behind
// when it fails to clean up: ".<name>.XXXXXX".
std::vector<std::string> Temporaries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with(".")) names.push_back(entry.path().filename().string());
  return names;
}

// The chart's input: what a case makes of it, and the pipe it may feed
// from a thread of its own.
struct ChartSource {
  std::string operand;  // "" for standard input
  int standardInput = -1;
  std::string skip;  // the reason the case cannot run here, if any
  std::thread writer;
  ~ChartSource() {
    if (standardInput >= 0) ::close(standardInput);
    if (writer.joinable()) writer.join();
  }
};

// A pipe as standard input of `source`, fed `text`; when `holdOpen`, its
// writer then keeps it open until the reading end is closed, as a writer
// that has more to say later.
void FeedPipe(ChartSource& source, std::string text, bool holdOpen = false) {
  std::signal(SIGPIPE, SIG_IGN);  // the chart may stop reading before the end
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  source.standardInput = ends[0];
  source.writer = std::thread([text = std::move(text), holdOpen, fd = ends[1]] {
    for (std::string_view rest = text; !rest.empty();) {
      const ssize_t written = ::write(fd, rest.data(), rest.size());
      if (written <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(written));
    }
    pollfd gone{fd, 0, 0};  // POLLERR comes when no reader is left
    if (holdOpen) ::poll(&gone, 1, -1);
    ::close(fd);
  });
}

const std::string fitsCsv = std::string(lifetimeCsvColumns) + "\n2001-11-09,single,13,0.13,0.04,10,0\n";

struct ChartInputCase {
  const char* name;
  std::function<void(const fs::path& dir, ChartSource& source)> make;
  Expected chart;
};

void PrintTo(const ChartInputCase& c, std::ostream* os) { *os << c.name; }

class ChartInputTest : public testing::TestWithParam<ChartInputCase> {};

// What chart's input cannot be is refused at once by the reader of the data
// file, without waiting for a writer or reading without bound; a pipe and a
// regular file serve.
TEST_P(ChartInputTest, IsRefusedAtOnceOrRead) {
  const ChartInputCase& c = GetParam();
  TempWorkDir dir;
  {
    ChartSource source;
    c.make(dir.Path(), source);
    if (!source.skip.empty()) GTEST_SKIP() << source.skip;
    Lines args = {"--out", "chart.png"};
    if (!source.operand.empty()) args.insert(args.begin(), source.operand);
    std::ostringstream out, err;
    const int in = source.standardInput >= 0 ? source.standardInput : ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int status = chartCommand.Run(args, {in, out, err});
    if (source.standardInput < 0) ::close(in);
    EXPECT_EQ(status, c.chart.status);
    EXPECT_EQ(err.str(), c.chart.err);
  }
  EXPECT_EQ(fs::exists(dir.Path() / "chart.png"), c.chart.status == 0);
}

INSTANTIATE_TEST_SUITE_P(
    ChartInputs, ChartInputTest,
    testing::Values(
        ChartInputCase{"NamedFifo",
                       [](const fs::path& dir, ChartSource& source) {
                         source.operand = "fits.csv";
                         if (::mkfifo((dir / "fits.csv").c_str(), 0644) != 0) source.skip = "mkfifo failed";
                       },
                       {1, "termfit chart: \"fits.csv\" is a FIFO, not a regular file\n"}},
        ChartInputCase{"DeviceNode",
                       [](const fs::path& dir, ChartSource& source) {
                         source.operand = "fits.csv";
                         source.skip = MakeDevice(dir / "fits.csv", 3);
                       },
                       {1, "termfit chart: \"fits.csv\" is a character device, not a regular file\n"}},
        ChartInputCase{"LinkToAnEndlessDevice",
                       [](const fs::path& dir, ChartSource& source) {
                         source.operand = "fits.csv";
                         fs::create_symlink("/dev/zero", dir / "fits.csv");
                       },
                       {1, "termfit chart: \"fits.csv\" is a character device, not a regular file\n"}},
        ChartInputCase{"Folder",
                       [](const fs::path& dir, ChartSource& source) {
                         source.operand = "fits.csv";
                         fs::create_directory(dir / "fits.csv");
                       },
                       {1, "termfit chart: \"fits.csv\" is a directory, not a regular file\n"}},
        ChartInputCase{"StandardInputIsADevice",
                       [](const fs::path&, ChartSource& source) {
                         source.standardInput = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
                       },
                       {1, "termfit chart: standard input is a character device, not a regular file or a pipe\n"}},
        ChartInputCase{"EndlessLineInAPipe",
                       [](const fs::path&, ChartSource& source) { FeedPipe(source, std::string(3 << 20, 'x')); },
                       {1, "termfit chart: standard input, line 1 is longer than 1048576 bytes\n"}},
        ChartInputCase{"HeaderRefusedBeforeTheEnd",
                       // The writer keeps the pipe open: the chart must not wait for its end.
                       [](const fs::path&, ChartSource& source) { FeedPipe(source, "date,kind\n" + fitsCsv, true); },
                       {1, "termfit chart: standard input, line 1: not the header of termfit fit's CSV, " +
                               std::string(lifetimeCsvColumns) + "... or date,model,...\n"}},
        ChartInputCase{"PipeBehindDevFd",
                       // As a shell's <(termfit fit ...) gives it.
                       [](const fs::path&, ChartSource& source) {
                         FeedPipe(source, fitsCsv);
                         source.operand = "/dev/fd/" + std::to_string(source.standardInput);
                       },
                       {0, ""}},
        ChartInputCase{
            "PipeAsStandardInput", [](const fs::path&, ChartSource& source) { FeedPipe(source, fitsCsv); }, {0, ""}},
        ChartInputCase{"RegularFile",
                       [](const fs::path& dir, ChartSource& source) {
                         std::ofstream(dir / "fits.csv") << fitsCsv;
                         source.operand = "fits.csv";
                       },
                       {0, ""}}),
    [](const testing::TestParamInfo<ChartInputCase>& caseInfo) { return std::string(caseInfo.param.name); });

// A signal that ends the program while import writes through its temporary
// file: `before` is what the output was ("" for none), `ignored` when the
// signal was ignored when the write began.
struct SignalCase {
  const char* name;
  int signal;
  std::string before;
  bool ignored = false;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SignalDuringAWriteTest : public testing::TestWithParam<SignalCase> {};

// The temporary file goes and the signal ends the program as it would have;
// the output is left as it was. An ignored signal stays ignored and the
// write ends whole.
TEST_P(SignalDuringAWriteTest, RemovesTheTemporaryFileAndEndsByTheSignal) {
  const SignalCase& c = GetParam();
  TempWorkDir dir;
  dir.Write("fred.csv", fredTable);
  if (!c.before.empty()) dir.Write("out.txt", c.before);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (c.ignored) std::signal(c.signal, SIG_IGN);
    // Arrives once the temporary file holds the whole text, right before
    // it would be put in place.
    SetBeforePutInPlace([&] { ::raise(c.signal); });
    std::ostringstream out, err;
    ::_exit(importCommand.Run({"--force", "--out", "out.txt", "fred.csv"}, {STDIN_FILENO, out, err}));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (c.ignored) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadFile(dir.Path() / "out.txt").rfind("Daily yields", 0), 0u);
  } else {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    EXPECT_EQ(fs::exists(dir.Path() / "out.txt"), !c.before.empty());
    if (!c.before.empty()) {
      EXPECT_EQ(ReadFile(dir.Path() / "out.txt"), c.before);
    }
  }
  EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalDuringAWriteTest,
    testing::Values(SignalCase{"InterruptOfANewFile", SIGINT, ""}, SignalCase{"TerminateOfANewFile", SIGTERM, ""},
                    SignalCase{"HangUpOfANewFile", SIGHUP, ""}, SignalCase{"InterruptOfAReplacement", SIGINT, "old\n"},
                    SignalCase{"TerminateOfAReplacement", SIGTERM, "old\n"},
                    SignalCase{"HangUpOfAReplacement", SIGHUP, "old\n"},
                    SignalCase{"IgnoredHangUp", SIGHUP, "old\n", true}),
    [](const testing::TestParamInfo<SignalCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Another writer makes the output's name while import writes: the last
// step replaces it only with --force.
struct RaceCase {
  const char* name;
  Lines force;
  Expected import;
  bool replaced;  // the import's file stands in the end, not the other writer's
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class AnotherWriterTest : public testing::TestWithParam<RaceCase> {};

TEST_P(AnotherWriterTest, GetsThereFirstAndIsReplacedOnlyWithForce) {
  const RaceCase& c = GetParam();
  TempWorkDir dir;
  dir.Write("fred.csv", fredTable);
  SetBeforePutInPlace([&] { dir.Write("race.txt", "the other writer's\n"); });
  Lines args = {"--out", "race.txt", "fred.csv"};
  args.insert(args.begin(), c.force.begin(), c.force.end());
  const CommandOutcome outcome = RunCommand(importCommand, args);
  SetBeforePutInPlace({});
  EXPECT_EQ(outcome.status, c.import.status);
  EXPECT_EQ(outcome.err, c.import.err);
  const std::string written = ReadFile(dir.Path() / "race.txt");
  if (c.replaced) {
    EXPECT_EQ(written.rfind("Daily yields", 0), 0u);
  } else {
    EXPECT_EQ(written, "the other writer's\n");
  }
  EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Writers, AnotherWriterTest,
    testing::Values(RaceCase{"WithoutForce",
                             {},
                             {1, "termfit import: \"race.txt\" exists already; give --force to replace it\n"},
                             false},
                    RaceCase{"WithForce", {"--force"}, {0, ""}, true}),
    [](const testing::TestParamInfo<RaceCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Two programs importing to one new name at once: one writes it, the other
// refuses, and the file is the winner's whole, in every round.
TEST(TwoWriters, OneWinsAndTheOtherRefuses) {
  TempWorkDir dir;
  dir.Write("first.csv", "DATE,DGS1\n2001-11-09,2.02\n");
  dir.Write("second.csv", "DATE,DGS1\n2001-11-12,2.05\n");
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    fs::remove(dir.Path() / "race.txt");
    Program first({"import", "--out", "race.txt", "first.csv"}, "/dev/null", "/dev/null");
    Program second({"import", "--out", "race.txt", "second.csv"}, "/dev/null", "/dev/null");
    const Program::Outcome one = first.Wait();
    const Program::Outcome two = second.Wait();
    ASSERT_EQ(one.status + two.status, 1) << one.err << two.err;
    const std::string refused = "termfit import: \"race.txt\" exists already; give --force to replace it\n";
    EXPECT_EQ(one.status == 0 ? two.err : one.err, refused);
    const std::string written = ReadFile(dir.Path() / "race.txt");
    EXPECT_NE(written.find(one.status == 0 ? "\r\n200111.09 " : "\r\n200111.12 "), std::string::npos);
    EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>{});
  }
}

// A character 26 in the line of 2001-11-09 ends the data; the line of
// 2001-11-12 after it is not read. Each path that stops at it says so.
const std::string day1112 = "200111.12   2.02 1.93 1.91 2.10 2.55 2.96 3.72 4.19 4.44 ND 5.15 4.98";
const std::string char26File = TermFile({day1108, "200111.09   1.92 1.83 1.82 2.02\x1A 2.45 2.86", day1112});
const std::string cutNote = "\"termdata.txt\": the data ends at a character 26 in line 43, within the line 200111.09\n";
const std::string notBefore =
    "not in \"termdata.txt\": the data ends at a character 26 in line 43, before any line 200111.12\n";

struct Char26Case {
  const char* name;
  CommandEntry command;
  Lines args;
  Expected expected;
  int rows = -1;  // the CSV rows of fit, when it runs
};

void PrintTo(const Char26Case& c, std::ostream* os) { *os << c.name; }

class Char26Test : public WindowFixture, public testing::WithParamInterface<Char26Case> {};

TEST_P(Char26Test, TheDaysReasonSaysWhereTheDataEnds) {
  const Char26Case& c = GetParam();
  dir_.Write("termdata.txt", char26File);
  const CommandOutcome outcome = RunCommand(c.command, c.args);
  EXPECT_EQ(outcome.status, c.expected.status);
  EXPECT_EQ(outcome.err, c.expected.err);
  if (c.rows >= 0) {
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), c.rows + (c.rows > 0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Char26Test,
    testing::Values(
        Char26Case{"FitOfBothDays",
                   fitCommand,
                   {"2001-11-09", "2001-11-12"},
                   {0, "termfit fit: 2001-11-09: " + cutNote + "termfit fit: 2001-11-12: " + notBefore},
                   1},
        Char26Case{"FitOfTheDayAfter", fitCommand, {"2001-11-12"}, {1, "termfit fit: 2001-11-12: " + notBefore}, 0},
        Char26Case{
            "FitOfTheWholeFile", fitCommand, {}, {0, "termfit fit: " + cutNote.substr(0, cutNote.find(',')) + "\n"}, 2},
        Char26Case{"RenderOfTheCutDay",
                   renderCommand,
                   {"--date", "2001-11-09", "--out", "plot.png"},
                   {0, "termfit render: 2001-11-09: " + cutNote}},
        Char26Case{"RenderOfTheDayAfter",
                   renderCommand,
                   {"--date", "2001-11-12", "--out", "plot.png"},
                   {1, "termfit render: 2001-11-12: " + notBefore}},
        Char26Case{"RenderOfASpan",
                   renderCommand,
                   {"--from", "2001-11-01", "--to", "2001-11-15", "--out", "cz-%Y%m%d.png"},
                   {0, "termfit render: " + cutNote.substr(0, cutNote.find(',')) + "\n" +
                           "termfit render: 2001-11-09: " + cutNote}},
        Char26Case{"RenderOfASpanBeforeIt",
                   renderCommand,
                   {"--from", "2001-11-01", "--to", "2001-11-08", "--out", "cz-%Y%m%d.png"},
                   {0, "termfit render: " + cutNote.substr(0, cutNote.find(',')) + "\n"}}),
    [](const testing::TestParamInfo<Char26Case>& caseInfo) { return std::string(caseInfo.param.name); });

// The window's console lines stay as they are: the points before the
// character for the cut day, "Not Found" for the day after it.
TEST_F(Char26Test, TheWindowsConsoleStaysAsItIs) {
  Open(char26File);
  Console();
  form_->readDataButton->click();
  EXPECT_EQ(Console(), (Lines{"200111.09", " Term Rate", "    3 1.83", "    6 1.82", "   12 2.02"}));
  SetDateTexts({"01", "11", "12"});
  Console();
  form_->readDataButton->click();
  EXPECT_EQ(Console(), (Lines{"200111.12", "Not Found"}));
  EXPECT_TRUE(messages_.empty());
}

// A line too long for the reader among good days: the reason of its day,
// and the other days are fitted.
struct LongLineCase {
  const char* name;
  Lines args;
  Expected fit;
  int rows;
};

void PrintTo(const LongLineCase& c, std::ostream* os) { *os << c.name; }

class LongLineTest : public testing::TestWithParam<LongLineCase> {};

TEST_P(LongLineTest, IsTheReasonOfItsDay) {
  const LongLineCase& c = GetParam();
  TempWorkDir dir;
  // Line 42 of 2001-11-08 and line 44 of no day are too long.
  dir.Write("termdata.txt", TermFile({day1108 + overLong, line20011109, "garbage" + overLong, day1112}));
  const CommandOutcome outcome = RunCommand(fitCommand, c.args);
  EXPECT_EQ(outcome.status, c.fit.status);
  EXPECT_EQ(outcome.err, c.fit.err);
  EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), c.rows + (c.rows > 0));
}

const std::string longLine1108 = "2001-11-08: \"termdata.txt\", line 42 is longer than 1048576 bytes\n";

INSTANTIATE_TEST_SUITE_P(
    AmongGoodDays, LongLineTest,
    testing::Values(LongLineCase{"WholeFile", {}, {0, "termfit fit: " + longLine1108}, 2},
                    LongLineCase{"WholeFileOnOneJob", {"--jobs", "1"}, {0, "termfit fit: " + longLine1108}, 2},
                    LongLineCase{"SpanWithoutIt", {"--from", "2001-11-09"}, {0, ""}, 2},
                    LongLineCase{"NamedDays", {"2001-11-08", "2001-11-12"}, {0, "termfit fit: " + longLine1108}, 1}),
    [](const testing::TestParamInfo<LongLineCase>& caseInfo) { return std::string(caseInfo.param.name); });

// A data file whose header is shorter than its 41 lines: the window reads
// the first 41 lines as header, as it always has, and termfit does too, but
// names the first of them that has the form of a data line, once.
struct ShortHeaderCase {
  const char* name;
  std::size_t lines;      // of the header before the two days of 2001-11-08 and 09
  std::string firstLine;  // the header's first line
  std::size_t noted;      // the line termfit names; 0 for none
};

void PrintTo(const ShortHeaderCase& c, std::ostream* os) { *os << c.name; }

class ShortHeaderTest : public WindowFixture, public testing::WithParamInterface<ShortHeaderCase> {};

TEST_P(ShortHeaderTest, TermfitNamesADataLineInTheHeaderOnce) {
  const ShortHeaderCase& c = GetParam();
  std::string file;
  for (std::size_t i = 1; i <= c.lines; ++i) file += (i == 1 ? c.firstLine : "header") + "\r\n";
  file += day1108 + "\r\n" + line20011109 + "\r\n";
  for (std::size_t i = c.lines + 3; i <= headerLines; ++i) file += "more header\r\n";
  file += day1112 + "\r\n";
  dir_.Write("termdata.txt", file);
  const std::string note = c.noted == 0 ? ""
                                        : "\"termdata.txt\", line " + std::to_string(c.noted) +
                                              " has the form of a data line, but the first 41 lines are the header "
                                              "and are not read\n";
  struct Run {
    const char* command;
    CommandEntry entry;
    Lines args;
  };
  const Run runs[] = {
      {"fit", fitCommand, {"2001-11-12"}},
      {"fit", fitCommand, {}},
      {"render", renderCommand, {"--date", "2001-11-12", "--out", "render.png", "--force"}},
      {"chart", chartCommand, {"--terms", "120", "--out", "chart.png", "--force"}},
      {"curves", curvesCommand, {"--date", "2001-11-12", "--out", "curves.png", "--force"}},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.command);
    const CommandOutcome outcome = RunCommand(run.entry, run.args);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, note.empty() ? "" : std::string("termfit ") + run.command + ": " + note);
  }
  // The analyses name it first too, whatever they make of the days left.
  const Run analyses[] = {
      {"pca", pcaCommand, {"--levels", "--out", "pca.csv", "--force"}},
      {"forecast", forecastCommand, {"--out", "forecast.csv", "--force"}},
      {"inversions", inversionsCommand, {"--out", "inversions.csv", "--force"}},
  };
  for (const Run& run : analyses) {
    SCOPED_TRACE(run.command);
    const std::string err = RunCommand(run.entry, run.args).err;
    if (note.empty()) {
      EXPECT_EQ(err.find("has the form of a data line"), std::string::npos) << err;
    } else {
      EXPECT_TRUE(err.starts_with(std::string("termfit ") + run.command + ": " + note)) << err;
      EXPECT_EQ(err.find("has the form", err.find('\n')), std::string::npos) << err;
    }
  }
  // The window's reading stays: a day within the header is not found.
  if (c.lines == headerLines) return;
  Open(file);
  SetDateTexts({"01", "11", "09"});
  Console();
  form_->readDataButton->click();
  EXPECT_EQ(Console(), (Lines{"200111.09", "Not Found"}));
}

INSTANTIATE_TEST_SUITE_P(Headers, ShortHeaderTest,
                         testing::Values(ShortHeaderCase{"None", 0, "", 1},
                                         ShortHeaderCase{"TenLines", 10, "Treasury yields", 11},
                                         ShortHeaderCase{"ADayOnItsFirstLine", 10, "200111.07   1.90", 1},
                                         ShortHeaderCase{"ADateOfAnotherForm", 10, "2001-11-07 yields", 11},
                                         ShortHeaderCase{"WholeWithAKeyOfNoDay", 41, "200113.07   1.90", 0}),
                         [](const testing::TestParamInfo<ShortHeaderCase>& caseInfo) {
                           return std::string(caseInfo.param.name);
                         });

// A day named twice on the command line is refused alike by every command
// that takes named days, as a bad argument, before anything is read or
// written.
TEST(RepeatedDay, IsRefusedAlikeByFitRenderAndCurves) {
  struct Case {
    const char* command;
    CommandEntry entry;
    Lines args;
  };
  const Case cases[] = {
      {"fit", fitCommand, {"2001-11-09", "2001-11-08", "2001-11-09"}},
      {"fit", fitCommand, {"--out", "fits.csv", "2001-11-09", "2001-11-09"}},
      {"render", renderCommand, {"--date", "2001-11-09", "--date", "2001-11-09", "--out", "%Y-%m-%d.png"}},
      {"curves", curvesCommand, {"--date", "2001-11-09", "--date", "2001-11-09", "--out", "curves.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    TempWorkDir dir;
    dir.Write("termdata.txt", goodFile);
    const CommandOutcome outcome = RunCommand(c.entry, c.args);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(outcome.err.starts_with(std::string("termfit ") + c.command + ": 2001-11-09 named twice\n"))
        << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
  }
}

// What a reading of a large input holds stays far below the input: termfit
// runs as a program of its own whose data may not grow beyond a third of
// the input (which the whole-file fit that held every line, or a chart that
// read all before it looked, did not keep to).
struct MemoryCase {
  const char* name;
  Lines args;
  std::string input;  // the large input, read as a file or as standard input
  bool asStandardInput;
  int status;
  std::string err;
};

void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }

class BoundedMemoryTest : public testing::TestWithParam<MemoryCase> {};

constexpr std::size_t bigLines = 128;  // of 1 MiB each

// A sanitizer's shadow memory counts against a limit of the data.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

TEST_P(BoundedMemoryTest, StaysFarBelowTheInput) {
  const MemoryCase& c = GetParam();
  if (sanitized) GTEST_SKIP() << "a sanitizer's shadow memory leaves no room for a limit of the data";
  TempWorkDir dir;
  {
    // 128 days of lines of almost 1 MiB, and 128 MiB of one line without an end.
    std::ofstream data(dir.Path() / "termdata.txt", std::ios::binary);
    data << TermFile({});
    const std::string padding((std::size_t{1} << 20) - 100, ' ');
    for (std::size_t day = 0; day < bigLines; ++day) {
      const int dd = static_cast<int>(day % 28) + 1;
      const int mm = static_cast<int>(day / 28) + 1;
      data << "2001" << (mm < 10 ? "0" : "") << mm << '.' << (dd < 10 ? "0" : "") << dd
           << "   1.92 1.83 1.82 2.02 2.45 2.86 3.62 4.09 4.34 ND 5.05 4.88" << padding << "\r\n";
    }
    std::ofstream endless(dir.Path() / "endless.csv", std::ios::binary);
    const std::string block(std::size_t{1} << 20, 'x');
    for (std::size_t i = 0; i < bigLines; ++i) endless << block;
  }
  const rlim_t limit = fs::file_size(dir.Path() / c.input) / 3;
  Program program(c.args, c.asStandardInput ? c.input : "/dev/null", "/dev/null", O_WRONLY, limit);
  const Program::Outcome outcome = program.Wait();
  EXPECT_EQ(outcome.status, c.status) << outcome.err;
  EXPECT_EQ(outcome.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    LargeInputs, BoundedMemoryTest,
    testing::Values(
        MemoryCase{"WholeFileFit", {"fit", "--jobs", "2", "--data", "termdata.txt"}, "termdata.txt", false, 0, ""},
        MemoryCase{"ChartOfAnEndlessLine",
                   {"chart", "--out", "chart.png", "endless.csv"},
                   "endless.csv",
                   false,
                   1,
                   "termfit chart: \"endless.csv\", line 1 is longer than 1048576 bytes\n"},
        MemoryCase{"ChartOfAnEndlessStandardInput",
                   {"chart", "--out", "chart.png"},
                   "endless.csv",
                   true,
                   1,
                   "termfit chart: standard input, line 1 is longer than 1048576 bytes\n"}),
    [](const testing::TestParamInfo<MemoryCase>& caseInfo) { return std::string(caseInfo.param.name); });

// What import holds follows what it writes: the rows of its span alone,
// packed, and the file written as it is made. termfit runs as a program of
// its own whose data may not grow beyond a share of its input (a share of
// 2 for the whole import; of 1/8 for a span, a few times its output and
// what any run of termfit needs), which an import that held every row as
// text and value and then the whole file did not keep to.
struct ImportMemoryCase {
  const char* name;
  Lines span;  // --from and --to
  double share;
  std::size_t dates;  // that it writes
};

void PrintTo(const ImportMemoryCase& c, std::ostream* os) { *os << c.name; }

class ImportMemoryTest : public testing::TestWithParam<ImportMemoryCase> {};

TEST_P(ImportMemoryTest, FollowsTheOutput) {
  const ImportMemoryCase& c = GetParam();
  if (sanitized) GTEST_SKIP() << "a sanitizer's shadow memory leaves no room for a limit of the data";
  TempWorkDir dir;
  {
    // A FRED table of every series on 730000 days from 0001-01-01 on, 48 MB.
    std::ofstream table(dir.Path() / "fred.tsv", std::ios::binary);
    table << "DATE\tDGS1MO\tDGS3MO\tDGS6MO\tDGS1\tDGS2\tDGS3\tDGS5\tDGS7\tDGS10\tDGS20\tDGS30\n";
    const int first = DaysSinceEpoch(Date{1, 1, 1});
    std::string line;
    for (int day = 0; day < 730000; ++day) {
      line = IsoText(DateOfDaysSinceEpoch(first + day));
      for (int k = 0; k < 11; ++k) {
        const int value = (day * 7 + k * 13) % 1000;
        line += '\t';
        line += std::to_string(value / 100) + "." + std::to_string(value / 10 % 10) + std::to_string(value % 10);
      }
      table << line << '\n';
    }
  }
  const auto limit = static_cast<rlim_t>(static_cast<double>(fs::file_size(dir.Path() / "fred.tsv")) * c.share);
  Lines args = {"import", "--out", "out.txt"};
  args.insert(args.end(), c.span.begin(), c.span.end());
  args.push_back("fred.tsv");
  Program program(args, "/dev/null", (dir.Path() / "summary.txt").string(), O_WRONLY | O_CREAT | O_TRUNC, limit);
  const Program::Outcome outcome = program.Wait();
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(ReadFile(dir.Path() / "summary.txt").starts_with("wrote " + std::to_string(c.dates) + " dates"));
  const std::string written = ReadFile(dir.Path() / "out.txt");
  EXPECT_EQ(static_cast<std::size_t>(std::count(written.begin(), written.end(), '\n')), headerLines + c.dates);
}

INSTANTIATE_TEST_SUITE_P(
    LargeSources, ImportMemoryTest,
    // The whole import reads every day and writes those from 1962 on.
    testing::Values(ImportMemoryCase{"Whole", {}, 2.0, 13760},
                    ImportMemoryCase{"Span", {"--from", "1990-01-01", "--to", "1990-12-31"}, 0.125, 365}),
    [](const testing::TestParamInfo<ImportMemoryCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Under a short address space (`ulimit -v`) a command that cannot have the
// memory it needs says so and ends with 1; one that can, works, with its
// threads cut down to what the space holds: no wait for a thread that cannot
// start, no crash in a library that does not check what it allocates, no
// allocation mapped one by one. termfit runs as a program of its own with
// its address space limited, and ends within a minute or fails the case.
struct AddressSpaceCase {
  const char* name;
  Lines args;
  rlim_t megabytes;
  int status;
  std::string err;  // how standard error begins
  Lines files;      // that it writes
};

void PrintTo(const AddressSpaceCase& c, std::ostream* os) { *os << c.name; }

class ShortAddressSpaceTest : public testing::TestWithParam<AddressSpaceCase> {};

// The days of November 2001 with data in the sample data, as render names
// them: the business days but Veterans Day and Thanksgiving.
Lines NovemberDays(const std::string& folder) {
  Lines files;
  for (int day = 1; day <= 30; ++day) {
    const int weekday = (day + 3) % 7;  // 1 November 2001 was a Thursday
    if (weekday == 6 || weekday == 0 || day == 12 || day == 22) continue;
    files.push_back(folder + "/2001-11-" + (day < 10 ? "0" : "") + std::to_string(day) + ".png");
  }
  return files;
}

TEST_P(ShortAddressSpaceTest, FailsCleanlyOrWorks) {
  const AddressSpaceCase& c = GetParam();
  if (sanitized) GTEST_SKIP() << "a sanitizer's shadow memory leaves no room for a limit of the address space";
  TempWorkDir dir;
  fs::copy_file(TS_SAMPLE_DATA_FILE, dir.Path() / "termdata.txt");
  Program program(c.args, "/dev/null", "/dev/null", O_WRONLY, c.megabytes << 20, RLIMIT_AS, 60);
  const Program::Outcome outcome = program.Wait();
  EXPECT_EQ(outcome.status, c.status) << outcome.err;
  EXPECT_TRUE(outcome.err.starts_with(c.err)) << outcome.err;
  if (c.status != 0) {
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  }
  for (const std::string& file : c.files) EXPECT_TRUE(fs::exists(dir.Path() / file)) << file;
}

const Lines svenssonSeries = {"fit",    "--model",    "svensson", "--series",   "par,zero,forward,forward1y,discount",
                              "--from", "2001-01-01", "--to",     "2001-12-31", "--jobs",
                              "15"};

Lines With(Lines words, const Lines& more) {
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ShortAddressSpaceTest,
    testing::Values(
        AddressSpaceCase{"ChartBeyondTheSpace",
                         {"chart", "--terms", "24,120", "--size", "10000x10000", "--out", "big.png"},
                         500,
                         1,
                         "termfit chart: cannot make a chart image: not enough memory\n",
                         {}},
        AddressSpaceCase{"ChartWithinTheSpace",
                         {"chart", "--terms", "24,120", "--size", "10000x10000", "--out", "big.png"},
                         1000,
                         0,
                         "",
                         {"big.png"}},
        AddressSpaceCase{"ChartWithoutRoomToDraw",
                         {"chart", "--terms", "24", "--out", "small.png"},
                         100,
                         1,
                         "termfit chart: not enough memory to draw: the address space limit (ulimit -v) leaves ",
                         {}},
        AddressSpaceCase{"RenderOfAMonthOnEveryCore",
                         {"render", "--from", "2001-11-01", "--to", "2001-11-30", "--out", "r/%Y-%m-%d.png"},
                         500,
                         0,
                         "",
                         NovemberDays("r")},
        AddressSpaceCase{"RenderWithoutRoomToDraw",
                         {"render", "--date", "2001-11-09", "--out", "day.png"},
                         100,
                         1,
                         "termfit render: not enough memory to draw: the address space limit (ulimit -v) leaves ",
                         {}},
        AddressSpaceCase{"CurvesPdfWithoutRoomToDraw",
                         {"curves", "--date", "2001-11-09", "--date", "1990-01-02", "--out", "x.pdf"},
                         100,
                         1,
                         "termfit curves: not enough memory to draw: the address space limit (ulimit -v) leaves ",
                         {}},
        AddressSpaceCase{"CurvesPdf",
                         {"curves", "--date", "2001-11-09", "--date", "1990-01-02", "--out", "x.pdf"},
                         300,
                         0,
                         "",
                         {"x.pdf"}},
        AddressSpaceCase{"SeriesFitOnFifteenJobs", With(svenssonSeries, {"--out", "s.csv"}), 300, 0, "", {"s.csv"}}),
    [](const testing::TestParamInfo<AddressSpaceCase>& caseInfo) { return std::string(caseInfo.param.name); });

// The fit on fewer jobs than asked, for the room of the address space,
// writes what the jobs asked write.
TEST(ShortAddressSpace, FitsTheSameOnFewerJobs) {
  if (sanitized) GTEST_SKIP() << "a sanitizer's shadow memory leaves no room for a limit of the address space";
  TempWorkDir dir;
  fs::copy_file(TS_SAMPLE_DATA_FILE, dir.Path() / "termdata.txt");
  Program limited(With(svenssonSeries, {"--out", "limited.csv"}), "/dev/null", "/dev/null", O_WRONLY, rlim_t{300} << 20,
                  RLIMIT_AS, 60);
  ASSERT_EQ(limited.Wait().status, 0);
  Program free(With(svenssonSeries, {"--out", "free.csv"}), "/dev/null", "/dev/null", O_WRONLY);
  ASSERT_EQ(free.Wait().status, 0);
  const std::string written = ReadFile(dir.Path() / "free.csv");
  EXPECT_GT(written.size(), 1000u);
  EXPECT_EQ(ReadFile(dir.Path() / "limited.csv"), written);
}

// Standard streams the caller closed: no file the command opens takes
// their place (the offscreen Qt of chart opens some before it reads its
// input), so that reading a closed standard input, or writing a closed
// standard output, fails and says so.
TEST(ClosedStandardStreams, AreNeitherReadNorWrittenThroughAnotherFile) {
  TempWorkDir dir;
  fs::copy_file(TS_SAMPLE_DATA_FILE, dir.Path() / "termdata.txt");
  struct Case {
    Lines args;
    std::string input;
    std::string output;
    std::string err;  // the last line on standard error
  };
  const Case cases[] = {
      {{"chart", "--out", "chart.png"},
       "",
       "/dev/null",
       "termfit chart: cannot read standard input: Bad file descriptor"},
      {{"pca", "--levels"}, "/dev/null", "", "termfit pca: cannot write standard output"},
      {{"inversions"}, "/dev/null", "", "termfit inversions: cannot write standard output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    Program program(c.args, c.input, c.output);
    const Program::Outcome outcome = program.Wait();
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.ends_with(c.err + "\n")) << outcome.err;
  }
  EXPECT_FALSE(fs::exists(dir.Path() / "chart.png"));
}

// The names of standard output as outputs: written to the descriptor where
// it stands, so that a log opened for appending keeps what it held; and
// a full standard output gives one message.
struct StandardOutputCase {
  const char* name;
  std::string out;  // --out
  std::string standardOutput;
  Expected import;
  bool appended;  // the import's file follows what the log held
};

void PrintTo(const StandardOutputCase& c, std::ostream* os) { *os << c.name; }

class StandardOutputTest : public testing::TestWithParam<StandardOutputCase> {};

TEST_P(StandardOutputTest, IsWrittenWhereItStands) {
  const StandardOutputCase& c = GetParam();
  TempWorkDir dir;
  dir.Write("fred.csv", fredTable);
  dir.Write("log", "old log\n");
  ASSERT_EQ(RunCommand(importCommand, {"--out", "expected.txt", "fred.csv"}).status, 0);
  Program program({"import", "--force", "--out", c.out, "fred.csv"}, "/dev/null", c.standardOutput,
                  O_WRONLY | O_APPEND);
  const Program::Outcome outcome = program.Wait();
  EXPECT_EQ(outcome.status, c.import.status);
  EXPECT_EQ(outcome.err, c.import.err);
  if (c.appended) {
    EXPECT_EQ(ReadFile(dir.Path() / "log"), "old log\n" + ReadFile(dir.Path() / "expected.txt"));
    EXPECT_FALSE(fs::is_symlink(dir.Path() / "log"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, StandardOutputTest,
    testing::Values(
        StandardOutputCase{"DevStdout",
                           "/dev/stdout",
                           "log",
                           {0, "wrote 1 date (2001-11-09 to 2001-11-09) to \"/dev/stdout\"\n"},
                           true},
        StandardOutputCase{
            "DevFd1", "/dev/fd/1", "log", {0, "wrote 1 date (2001-11-09 to 2001-11-09) to \"/dev/fd/1\"\n"}, true},
        StandardOutputCase{"ProcSelfFd1",
                           "/proc/self/fd/1",
                           "log",
                           {0, "wrote 1 date (2001-11-09 to 2001-11-09) to \"/proc/self/fd/1\"\n"},
                           true},
        StandardOutputCase{
            "DashOnAFullDevice", "-", "/dev/full", {1, "termfit import: cannot write standard output\n"}, false},
        StandardOutputCase{"DevStdoutOnAFullDevice",
                           "/dev/stdout",
                           "/dev/full",
                           {1, "termfit import: cannot write \"/dev/stdout\": No space left on device\n"},
                           false}),
    [](const testing::TestParamInfo<StandardOutputCase>& caseInfo) { return std::string(caseInfo.param.name); });
}  // namespace
