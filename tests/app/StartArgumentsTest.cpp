// The window program's command line: what it asks for, and the window
// started on a FOLDER or a FILE argument from another working directory.
#include <QTest>
#include <filesystem>
#include <regex>
#include <set>

#include "WindowFixture.h"
#include "app/StartArguments.h"
#include "termdata/TermData.h"

namespace {

using Lines = std::vector<std::string>;
using Action = StartRequest::Action;

const std::string day1109 = "200111.09   ND ND ND 2.00 ND ND ND ND 6.00 ND ND ND";
const std::string day1112 = "200111.12   ND ND ND 3.00 ND ND ND ND 5.00 ND ND ND";
const Lines record1109 = {"200111.09", " Term Rate", "   12 2.00", "  120 6.00"};
const Lines record1112 = {"200111.12", " Term Rate", "   12 3.00", "  120 5.00"};

TEST(StartArguments, ParseTellsWhatTheCommandLineAsks) {
  struct Case {
    std::vector<std::string> args;
    StartRequest expected;
  } cases[] = {
      {{}, {Action::Run, "", ""}},
      {{"data"}, {Action::Run, "data", ""}},
      {{"/usr/share/termstructure/termdata.txt"}, {Action::Run, "/usr/share/termstructure/termdata.txt", ""}},
      {{"-"}, {Action::Run, "-", ""}},
      {{"--", "-odd folder"}, {Action::Run, "-odd folder", ""}},
      {{"--", "--help"}, {Action::Run, "--help", ""}},
      {{"--help"}, {Action::Help, "", ""}},
      {{"-h"}, {Action::Help, "", ""}},
      {{"data", "--help"}, {Action::Help, "", ""}},
      {{"--version"}, {Action::Version, "", ""}},
      {{"--version", "--bogus"}, {Action::Version, "", ""}},
      {{"--bogus"}, {Action::Misuse, "", "unknown option \"--bogus\""}},
      {{"-platform", "offscreen"}, {Action::Misuse, "", "unknown option \"-platform\""}},
      {{"data", "--bogus", "--help"}, {Action::Misuse, "", "unknown option \"--bogus\""}},
      {{"one", "two"}, {Action::Misuse, "", "more than one FOLDER or FILE"}},
      {{""}, {Action::Misuse, "", "an empty FOLDER or FILE"}},
  };
  for (const Case& c : cases) {
    const StartRequest got = ParseStartArguments(c.args);
    const std::string name = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(got.action, c.expected.action) << name;
    EXPECT_EQ(got.data, c.expected.data) << name;
    EXPECT_EQ(got.problem, c.expected.problem) << name;
  }
}

// The man page describes every option of the usage and every key of --help.
TEST(StartArguments, TheManPageDescribesTheOptionsAndKeys) {
  const std::string page = std::regex_replace(ReadFile(TS_MAN_PAGE), std::regex(R"(\\-)"), "-");
  ASSERT_FALSE(page.empty()) << TS_MAN_PAGE;
  const std::string help = std::string(startUsage) + std::string(startHelp);
  const std::regex named(R"(--[a-z]+|Ctrl\+[A-Z]|Return)");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(help.begin(), help.end(), named); it != std::sregex_iterator(); ++it)
    names.insert(it->str());
  EXPECT_EQ(names,
            (std::set<std::string>{"--help", "--version", "Ctrl+C", "Ctrl+D", "Ctrl+L", "Ctrl+Q", "Ctrl+S", "Return"}));
  for (const std::string& name : names) EXPECT_NE(page.find(name), std::string::npos) << name;
}

// The working directory is dir_/elsewhere; the data lie in dir_/yields.
class StartArgumentsTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    std::filesystem::create_directories(dir_.Path() / "yields");
    std::filesystem::create_directories(dir_.Path() / "elsewhere");
    dir_.Write("yields/termdata.txt", TermFile({day1109, day1112}));
    dir_.Write("yields/other.txt", TermFile({day1109, day1112}));
    std::filesystem::current_path(dir_.Path() / "elsewhere");
  }
};

TEST_F(StartArgumentsTest, TheWindowReadsTheFolderOrFileGiven) {
  struct Case {
    const char* argument;  // from dir_/elsewhere, or under dir_ when relative to it
    bool absolute;
    std::filesystem::path folder;  // the working directory after pointing, under dir_
  } cases[] = {
      {"../yields", false, "yields"},
      {"yields", true, "yields"},
      {"../yields/termdata.txt", false, "elsewhere"},
      {"yields/other.txt", true, "elsewhere"},
      {"../elsewhere/../yields/other.txt", false, "elsewhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    std::filesystem::current_path(dir_.Path() / "elsewhere");
    std::string dataFile = dataFileName;
    const std::string argument = c.absolute ? (dir_.Path() / c.argument).string() : c.argument;
    ASSERT_EQ(PointAtData(argument, dataFile), "");
    EXPECT_EQ(std::filesystem::current_path(), dir_.Path() / c.folder);
    Open(nullptr, dataFile);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(Console(), record1109);
    form_->nextButton->click();  // "Next" reads the same file
    EXPECT_EQ(Console(), (Lines{"200111.10", "Not Found", "200111.11", "Not Found", "200111.12", " Term Rate",
                                "   12 3.00", "  120 5.00"}));
    SetDateTexts({"01", "11", "09"});
    form_->readDataButton->click();  // and so does "Read Data : "
    EXPECT_EQ(Console(), record1109);
  }
}

TEST_F(StartArgumentsTest, AFileThatGoesMissingIsNamedWithItsFolder) {
  std::string dataFile = dataFileName;
  ASSERT_EQ(PointAtData("../yields/other.txt", dataFile), "");
  Open(nullptr, dataFile);
  std::filesystem::remove(dir_.Path() / "yields/other.txt");
  form_->readDataButton->click();
  const std::filesystem::path folder = std::filesystem::canonical(dir_.Path() / "yields");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "cannot open \"" + (folder / "other.txt").string() + "\": No such file or directory" +
                                   DataFileHint(folder));
  EXPECT_TRUE(Idle());
}

// An installed program finds its sample data in the data folder beside its
// own; a program without one (as in its build tree) finds none.
TEST_F(StartArgumentsTest, TheInstalledSampleDataIsFoundBesideTheProgram) {
  std::filesystem::create_directories(dir_.Path() / "prefix/bin");
  EXPECT_EQ(InstalledSampleFolder(dir_.Path() / "prefix/bin"), std::nullopt);
  std::filesystem::create_directories(dir_.Path() / "prefix/share/termstructure/termdata.txt");
  EXPECT_EQ(InstalledSampleFolder(dir_.Path() / "prefix/bin"), std::nullopt);  // a folder of that name
  std::filesystem::remove(dir_.Path() / "prefix/share/termstructure/termdata.txt");
  dir_.Write("prefix/share/termstructure/termdata.txt", TermFile({day1109}));
  EXPECT_EQ(InstalledSampleFolder(dir_.Path() / "prefix/bin"), dir_.Path() / "prefix/share/termstructure");
}

// Started outside a data folder, the installed window's message points at
// its sample data, which the folder named then opens; started in that
// folder, it does not point at it again.
TEST_F(StartArgumentsTest, AWindowWithoutDataPointsAtTheInstalledSample) {
  const std::filesystem::path sample = std::filesystem::canonical(dir_.Path() / "yields");
  const std::filesystem::path elsewhere = std::filesystem::canonical(dir_.Path() / "elsewhere");
  Open(nullptr, dataFileName, sample.string());  // the window reads its data as it starts
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "cannot open \"termdata.txt\": No such file or directory" + DataFileHint(elsewhere) +
                                   " The sample data installed with the window is in " + sample.string() +
                                   ": termstructure " + sample.string() + " opens it.");
  EXPECT_TRUE(Idle());
  std::string dataFile = dataFileName;
  ASSERT_EQ(PointAtData(sample.string(), dataFile), "");
  Open(nullptr, dataFile, sample.string());
  EXPECT_EQ(Console(), record1109);
  std::filesystem::rename(sample / "termdata.txt", sample / "moved.txt");
  messages_.clear();
  form_->readDataButton->click();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "cannot open \"termdata.txt\": No such file or directory" + DataFileHint(sample));
}

TEST_F(StartArgumentsTest, AnArgumentThatNamesNothingChangesNothing) {
  std::string dataFile = dataFileName;
  EXPECT_EQ(PointAtData("../nowhere", dataFile), "no such file or folder: \"../nowhere\"");
  dir_.Write("plain", "");
  EXPECT_EQ(PointAtData("../plain/termdata.txt", dataFile),
            "cannot look at \"../plain/termdata.txt\": Not a directory");
  EXPECT_EQ(std::filesystem::current_path(), dir_.Path() / "elsewhere");
  EXPECT_EQ(dataFile, dataFileName);
}

}  // namespace
