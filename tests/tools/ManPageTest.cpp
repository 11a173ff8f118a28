// The man page of termfit against the commands' declarations: each synopsis
// is the one the declaration gives, and every option that a command's --help
// names is described in that command's section.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ChartCommand.h"
#include "CurvesCommand.h"
#include "FetchCommand.h"
#include "FitCommand.h"
#include "ForecastCommand.h"
#include "ImportCommand.h"
#include "InversionsCommand.h"
#include "PcaCommand.h"
#include "RenderCommand.h"
#include "TestSupport.h"

namespace {

// The man page as plain text: the escaped minus "\-" written as "-".
std::string ManPage() { return std::regex_replace(ReadFile(TS_MAN_PAGE), std::regex(R"(\\-)"), "-"); }

// The lines from ".SS <name>" up to the next section heading.
std::string Section(const std::string& page, const std::string& name) {
  const std::size_t start = page.find("\n.SS " + name + "\n");
  if (start == std::string::npos) return "";
  const std::size_t end = page.find("\n.S", start + 1);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The long options named in `text`, such as "--out".
std::set<std::string> Options(const std::string& text) {
  std::set<std::string> options;
  const std::regex option("--[a-z]+(-[a-z]+)*");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    options.insert(it->str());
  return options;
}

// The SYNOPSIS lines of a command as the page holds them, from ".B termfit
// <name>" up to ".br", each with its line end.
std::string Synopsis(const std::string& page, const std::string& name) {
  const std::size_t start = page.find("\n.B termfit " + name + "\n");
  if (start == std::string::npos) return "";
  return page.substr(start + 1, page.find("\n.br\n", start) - start);
}

const Command* const commands[] = {&fetchCommand,  &importCommand,     &fitCommand, &renderCommand,  &chartCommand,
                                   &curvesCommand, &inversionsCommand, &pcaCommand, &forecastCommand};

// The name of `command`, as the man page's headings name it.
std::string NameOf(const Command& command) { return std::string(command.Declared().name); }

// The options that the --help of `command` names.
std::set<std::string> HelpOptions(const Command& command) {
  const CommandOutcome help = RunCommand(command, {"--help"});
  EXPECT_EQ(help.status, 0);
  const std::set<std::string> named = Options(help.out);
  EXPECT_FALSE(named.empty());
  return named;
}

TEST(ManPage, DescribesEveryOptionOfEachCommandsHelp) {
  const std::string page = ManPage();
  ASSERT_FALSE(page.empty()) << TS_MAN_PAGE;
  for (const Command* c : commands) {
    SCOPED_TRACE(NameOf(*c));
    const std::string section = Section(page, NameOf(*c));
    for (const std::string& option : HelpOptions(*c)) {
      // Each option has its own paragraph, ".TP" then ".BI --out ..." or ".B --force".
      const std::regex paragraph("\n\\.TP\n\\.BI? " + option + "[ \n]");
      EXPECT_TRUE(std::regex_search(section, paragraph)) << option << " is not described";
    }
  }
}

TEST(ManPage, SynopsisIsTheOneOfEachCommandsDeclaration) {
  const std::string page = ReadFile(TS_MAN_PAGE);
  ASSERT_FALSE(page.empty()) << TS_MAN_PAGE;
  for (const Command* c : commands) {
    SCOPED_TRACE(NameOf(*c));
    EXPECT_EQ(Synopsis(page, NameOf(*c)), ManSynopsis(c->Declared()));
    const std::set<std::string> listed = Options(Synopsis(ManPage(), NameOf(*c)));
    for (const std::string& option : HelpOptions(*c))
      EXPECT_TRUE(listed.count(option)) << option << " is not in the synopsis";
  }
}

}  // namespace
