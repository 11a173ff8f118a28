// The man page of termfit against the commands themselves: every option that
// a command's --help names is described in that command's section.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ChartCommand.h"
#include "FitCommand.h"
#include "Import.h"
#include "RenderCommand.h"

namespace {

using Command = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

// The man page as plain text: the escaped minus "\-" written as "-".
std::string ManPage() {
  std::ifstream in(TS_MAN_PAGE);
  std::ostringstream text;
  text << in.rdbuf();
  return std::regex_replace(text.str(), std::regex(R"(\\-)"), "-");
}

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
  const std::regex option("--[a-z]+");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    options.insert(it->str());
  return options;
}

TEST(ManPage, DescribesEveryOptionOfEachCommandsHelp) {
  const std::string page = ManPage();
  ASSERT_FALSE(page.empty()) << TS_MAN_PAGE;
  struct Case {
    const char* name;
    Command run;
  };
  const Case cases[] = {{"import", RunImport}, {"fit", RunFit}, {"render", RunRender}, {"chart", RunChart}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(c.run({"--help"}, out, err), 0);
    const std::set<std::string> named = Options(out.str());
    ASSERT_FALSE(named.empty());
    const std::string section = Section(page, c.name);
    for (const std::string& option : named) {
      // Each option has its own paragraph, ".TP" then ".BI --out ..." or ".B --force".
      const std::regex paragraph("\n\\.TP\n\\.BI? " + option + "[ \n]");
      EXPECT_TRUE(std::regex_search(section, paragraph)) << option << " is not described";
    }
  }
}

}  // namespace
