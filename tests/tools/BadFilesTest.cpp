// Bad and hostile files, end to end: each data file through the window's
// "Read Data : " (its message box, the idle state, the data set shown before
// kept) and through termfit fit, render and import (exit status, message, no
// output or temporary file left); each output path through render and import.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QImage>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ChartCommand.h"
#include "FitCommand.h"
#include "Import.h"
#include "RenderCommand.h"
#include "WindowFixture.h"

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
  // "" when none shows; then the console lines after the key.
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
  const punten before = AppState.points;
  const QImage shown = form_->Image1->Picture()->Image();
  ASSERT_EQ(before.size(), 12u);
  const std::string skip = c.make(dir_);
  if (!skip.empty()) GTEST_SKIP() << skip;

  // The window: the date is read again from the file of the case.
  Console();
  form_->Button2->click();
  Lines console = {"200111.09"};
  console.insert(console.end(), c.console.begin(), c.console.end());
  EXPECT_EQ(Console(), console);
  EXPECT_TRUE(Idle());
  if (c.message.empty()) {
    EXPECT_TRUE(messages_.empty()) << messages_.front().text;
  } else {
    // A data file that cannot be opened: the window adds where it looked.
    const std::string text = c.message.starts_with("cannot open ") ? c.message + DataFileHint(dir_.Path()) : c.message;
    EXPECT_EQ(messages_, (std::vector<Message>{{caption, text}}));
    EXPECT_EQ(AppState.points, before);
    EXPECT_EQ(form_->Image1->Picture()->Image(), shown);
  }
  Close();

  // termfit: nothing is left behind but what a command wrote successfully.
  const std::map<std::string, fs::file_type> listing = Listing(dir_.Path());
  CheckCommand(RunFit, {"--data", "termdata.txt"}, c.fit);
  // Both with --force, the one rule for outputs that exist: a file they
  // would replace (also through a link) is replaced only with it.
  CheckCommand(RunRender, {"--date", "2001-11-09", "--data", "termdata.txt", "--force", "--out", c.output}, c.render);
  if (!c.importSource.empty()) CheckCommand(RunImport, {"--force", "--out", c.output, c.importSource}, c.import);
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
        BadFile{"Empty", DataFile(""), "", notFound, noDataLine, renderNoLine, noImport, notRun},
        BadFile{"FortyOneLines", DataFile(TermFile({})), "", notFound, noDataLine, renderNoLine, noImport, notRun},
        BadFile{"KeyOnly",
                DataFile(TermFile({"200111.09"})),
                "",
                {"No Data"},
                {1, "termfit fit: no data for any day in \"termdata.txt\"\n"},
                renderNoRate,
                noImport,
                notRun},
        BadFile{"BinaryBytes", DataFile(BinaryBytes()), "", notFound, noDataLine, renderNoLine, noImport, notRun},
        BadFile{"Char26InTheHeader",
                DataFile("h1\r\nh2\r\nh3\x1A\r\n" + TermFile({line20011109})),
                "",
                notFound,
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
                "", notFound, noDataLine, renderNoLine, noImport, notRun},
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
  const CommandOutcome render = RunCommand(RunRender, {"--date", "2001-11-09", "--out", "-"});
  EXPECT_EQ(render.status, 0);
  EXPECT_EQ(render.err, "");
  EXPECT_FALSE(
      QImage::fromData(reinterpret_cast<const uchar*>(render.out.data()), static_cast<int>(render.out.size()), "png")
          .isNull());
  const CommandOutcome import = RunCommand(RunImport, {"--out", "-", "fred.csv"});
  EXPECT_EQ(import.status, 0);
  EXPECT_EQ(import.out.rfind("Daily yields", 0), 0u);
  EXPECT_NE(import.out.find("\r\n200111.09   ND ND ND 2.02 ND ND ND ND 4.34 ND ND ND\r\n"), std::string::npos);
  EXPECT_EQ(import.err, "wrote 1 date (2001-11-09 to 2001-11-09) to \"-\"\n");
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
      {RunFit, {"--data", hostile}, "termfit fit: cannot open " + shown + ": No such file or directory\n"},
      {RunFit,
       {"--data", "fifo" + hostile},
       "termfit fit: \"fifo" + shown.substr(1) + " is a FIFO, not a regular file\n"},
      {RunFit,
       {"--out", "old" + hostile, "2001-11-09"},
       "termfit fit: \"old" + shown.substr(1) + " exists already; give --force to replace it\n"},
      {RunRender,
       {"--date", "2001-11-09", "--out", "p.png", "--data", hostile},
       "termfit render: 2001-11-09: cannot open " + shown + ": No such file or directory\n"},
      {RunChart, {hostile, "--out", "c.png"}, "termfit chart: cannot open " + shown + ": No such file or directory\n"},
      {RunImport,
       {"--out", "o.txt", hostile},
       "termfit import: cannot open " + shown + ": No such file or directory\n"},
      {RunImport, {"--out", "o.txt", "--bogus\x1B"}, "termfit import: unknown option \"--bogus\\x1B\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandOutcome outcome = RunCommand(c.run, c.args);
    EXPECT_NE(outcome.status, 0);
    EXPECT_EQ(outcome.err.substr(0, c.err.size()), c.err);
    EXPECT_EQ(outcome.err.find('\x1B'), std::string::npos);
  }
}

}  // namespace
