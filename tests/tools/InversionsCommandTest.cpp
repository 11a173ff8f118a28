// termfit inversions on made-up files: the episodes of a spread as CSV,
// days missing a term passed over, --gap, --out, and the refusals with their
// reasons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InversionsCommand.h"
#include "TestSupport.h"

namespace {

// A data line of `key` with the 3-month rate `three` and the 10-year rate
// `ten` (either "ND"), the 2-year at 5.00.
std::string Line(const std::string& key, const std::string& three, const std::string& ten) {
  return key + "   ND " + three + " ND ND 5.00 ND ND ND " + ten + " ND ND ND";
}

// Ten days of 10y less 3m: inverted on the 2nd and 3rd, the 4th missing its
// 3-month quote, inverted again on the 5th after one day at exactly 0 and
// one without a quote, and on the 9th after three days above.
const std::string file = TermFile({
    Line("199001.02", "5.00", "5.50"),
    Line("199001.03", "5.00", "4.75"),
    Line("199001.04", "5.25", "4.75"),
    Line("199001.05", "5.00", "5.00"),
    Line("199001.08", "ND", "4.00"),
    Line("199001.09", "5.00", "4.90"),
    Line("199001.10", "5.00", "5.10"),
    Line("199001.11", "5.00", "5.20"),
    Line("199001.12", "5.00", "5.30"),
    Line("199001.16", "5.00", "4.80"),
    Line("199001.17", "5.00", "5.40"),
});

const std::string header = "start,end,days,inverted_days,min_spread,min_date\n";

class InversionsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("termdata.txt", file);
    dir_.Write("apart.txt", TermFile({Line("199001.02", "4.06", "406e-2"), Line("199001.03", "0.3", "3e-1")}));
  }
  TempWorkDir dir_;
};

TEST_F(InversionsTest, EpisodesJoinAcrossFewerThanTheGap) {
  struct Case {
    std::vector<std::string> args;
    std::string csv;
  };
  const Case cases[] = {
      {{}, header + "1990-01-03,1990-01-16,8,4,-0.5,1990-01-04\n"},
      {{"--gap", "3"},
       header + "1990-01-03,1990-01-09,4,3,-0.5,1990-01-04\n1990-01-16,1990-01-16,1,1,-0.2,1990-01-16\n"},
      {{"--gap", "0"},
       header + "1990-01-03,1990-01-04,2,2,-0.5,1990-01-04\n1990-01-09,1990-01-09,1,1,-0.1,1990-01-09\n"
                "1990-01-16,1990-01-16,1,1,-0.2,1990-01-16\n"},
      {{"--from", "1990-01-05"}, header + "1990-01-09,1990-01-16,5,2,-0.2,1990-01-16\n"},
      {{"--spread", "120-24", "--to", "1990-01-09"}, header + "1990-01-03,1990-01-09,5,4,-1,1990-01-08\n"},
      // Quotes equal but written apart differ in their last bit: no day is
      // inverted by that.
      {{"--data", "apart.txt", "--spread", "3-120"}, header},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandOutcome run = RunCommand(inversionsCommand, c.args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.csv);
  }
  EXPECT_EQ(RunCommand(inversionsCommand, {}).err,
            "termfit inversions: 1 episode of 10y less 3m below 0 in 10 days with both quotes\n");
}

TEST_F(InversionsTest, TheCsvGoesToOutWhole) {
  ASSERT_EQ(RunCommand(inversionsCommand, {"--out", "episodes.csv"}).status, 0);
  EXPECT_EQ(ReadFile(dir_.Path() / "episodes.csv"), header + "1990-01-03,1990-01-16,8,4,-0.5,1990-01-04\n");
  const CommandOutcome again = RunCommand(inversionsCommand, {"--out", "episodes.csv", "--gap", "0"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "termfit inversions: \"episodes.csv\" exists already; give --force to replace it\n");
  // A spread that never inverts: the header alone.
  const CommandOutcome never = RunCommand(inversionsCommand, {"--spread", "120-24", "--from", "1990-01-10", "--to",
                                                              "1990-01-12", "--out", "episodes.csv", "--force"});
  EXPECT_EQ(never.status, 0);
  EXPECT_EQ(ReadFile(dir_.Path() / "episodes.csv"), header);
}

TEST_F(InversionsTest, RefusalsSayWhy) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  const Case cases[] = {
      {{"--spread", "120-100"},
       "--spread takes LONG-SHORT, two different terms in months (1, 3, 6, 12, 24, 36, 60, 84, 120, 240 or 360), not "
       "\"120-100\""},
      {{"--spread", "120-120"},
       "--spread takes LONG-SHORT, two different terms in months (1, 3, 6, 12, 24, 36, 60, 84, 120, 240 or 360), not "
       "\"120-120\""},
      {{"--spread", "120-3,120-24"}, "--spread takes one LONG-SHORT, not \"120-3,120-24\""},
      {{"--from", "1990-02-01", "--to", "1990-01-01"}, "--from 1990-02-01 is after --to 1990-01-01"},
      {{"--gap", "-1"}, "--gap: \"-1\" is not a whole number from 0 to 10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const CommandOutcome refused = RunCommand(inversionsCommand, c.args);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(FirstLine(refused.err), "termfit inversions: " + c.problem);
    EXPECT_EQ(refused.out, "");
  }
  const CommandOutcome none = RunCommand(inversionsCommand, {"--spread", "360-3"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err,
            "termfit inversions: \"termdata.txt\" holds no day with quotes at both 30y and 3m on the days chosen\n");
}

}  // namespace
