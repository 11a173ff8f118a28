// termfit's command shape on a small declaration of its own: the usage, the
// help and the man synopsis made from it, the parsing against it and the
// readers of each kind of value.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "CommandLine.h"
#include "Days.h"
#include "Dispatch.h"
#include "FitCommand.h"
#include "Kinds.h"
#include "lifetime/LifeTime.h"
#include "platform/Errors.h"

namespace {

using Lines = std::vector<std::string>;

// A command of the shape's own, its handles open to the tests: with
// --fit it fails, otherwise it writes the start of its span.
class Demo final : public Command {
 public:
  Demo() : Command("demo", "show the shape", "Shows the shape of a command.", "Notes after the options.") {}

  const ValuedOption<std::string> out = Declare(Valued("--out", ValueKind::Path, "FILE", "where to write").Required());
  const FlagOption force = Declare(Flag("--force", "replace FILE").Within(out));
  const ValuedOption<int> count =
      Declare(Valued("--count", ValueKind::Whole, "N", "how many, 1 to 9").Range(1, 9).Fallback("3"));
  const OptionalOption<Date> from = Declare(Valued("--from", ValueKind::Date, "YYYY-MM-DD", "the first day"));
  const OptionalOption<Date> to = Declare(Valued("--to", ValueKind::Date, "YYYY-MM-DD", "the last day"));
  const FlagOption fit = Declare(Flag("--fit", "fit first"));
  const FlagOption shade = Declare(Flag("--shade", "shade the fit").Within(fit));
  const ValuedOption<std::vector<LifeTimeKind>> kinds =
      Declare(Valued("--kinds", ValueKind::Kinds, "KIND,...", "the kinds").Fallback("single"));
  const Operands<Date> dates = Declare(OperandsOf("DATE", ValueKind::Day, "the days").Repeated());

 private:
  int Body(const ParsedArgs& parsed, const CommandStreams& streams) const override {
    const DateSpan span = SpanOf(parsed, from, to);
    if (parsed[fit]) throw IoError("cannot fit");
    streams.out << (span.from ? IsoText(*span.from) : "open") << '\n';
    return exitOk;
  }
};

const Demo kDemo;
const CommandSpec& kDeclared = kDemo.Declared();

TEST(CommandShape, UsageHelpAndManSynopsisComeFromTheDeclaration) {
  EXPECT_EQ(UsageText(kDeclared),
            "usage: termfit demo --out FILE [--force] [--count N] [--from YYYY-MM-DD]\n"
            "                    [--to YYYY-MM-DD] [--fit [--shade]] [--kinds KIND,...]\n"
            "                    [DATE ...]");
  EXPECT_EQ(HelpText(kDeclared), UsageText(kDeclared) +
                                     "\n\n"
                                     "Shows the shape of a command.\n"
                                     "  DATE ...            the days\n"
                                     "  --out FILE          where to write\n"
                                     "  --force             replace FILE\n"
                                     "  --count N           how many, 1 to 9\n"
                                     "  --from YYYY-MM-DD   the first day\n"
                                     "  --to YYYY-MM-DD     the last day\n"
                                     "  --fit               fit first\n"
                                     "  --shade             shade the fit\n"
                                     "  --kinds KIND,...    the kinds\n"
                                     "Notes after the options.\n");
  EXPECT_EQ(ManSynopsis(kDeclared),
            ".B termfit demo\n"
            ".B \\-\\-out\n"
            ".I FILE\n"
            ".RB [ \\-\\-force ]\n"
            ".RB [ \\-\\-count\n"
            ".IR N ]\n"
            ".RB [ \\-\\-from\n"
            ".IR \\%YYYY-MM-DD ]\n"
            ".RB [ \\-\\-to\n"
            ".IR \\%YYYY-MM-DD ]\n"
            ".RB [ \\-\\-fit\n"
            ".RB [ \\-\\-shade ]]\n"
            ".RB [ \\-\\-kinds\n"
            ".IR KIND,... ]\n"
            ".RI [ DATE ...]\n");
}

TEST(CommandShape, AnOptionalOptionWithAValueClosesTheBracketsOfWhatGoesWithIt) {
  class Nest final : public Command {
   public:
    Nest() : Command("nest", "", "") {}

   private:
    int Body(const ParsedArgs&, const CommandStreams&) const override { return exitOk; }
    const OptionalOption<std::string> out_ = Declare(Valued("--out", ValueKind::Path, "FILE", ""));
    const FlagOption force_ = Declare(Flag("--force", "").Within(out_));
    const Operands<std::string> sources_ = Declare(OperandsOf("FITS.csv", ValueKind::Path, "").Or("-"));
  };
  const Nest nest;
  const CommandSpec& declared = nest.Declared();
  EXPECT_EQ(UsageText(declared), "usage: termfit nest [--out FILE [--force]] [FITS.csv | -]");
  EXPECT_EQ(ManSynopsis(declared),
            ".B termfit nest\n.RB [ \\-\\-out\n.I FILE\n.RB [ \\-\\-force ]]\n"
            ".RI [ FITS.csv \" | \" \\- ]\n");
}

TEST(CommandShape, ParsingReadsEachValueByItsKind) {
  const Checked<ParsedArgs> parsed = ParseArgs(kDeclared, {"2001-11-09", "--out=a.txt", "--kinds", "uniform,single",
                                                           "--from", "2001-01-01", "--", "2001-11-13"});
  ASSERT_TRUE(parsed.value) << parsed.problem;
  const ParsedArgs& args = *parsed.value;
  EXPECT_EQ(args[kDemo.out], "a.txt");
  EXPECT_EQ(args[kDemo.kinds], (std::vector<LifeTimeKind>{Single, Uniform}));
  EXPECT_EQ(args[kDemo.from], (Date{2001, 1, 1}));
  EXPECT_FALSE(args[kDemo.to]);
  EXPECT_FALSE(args[kDemo.force]);
  // A fallback is a value, but not an option given.
  EXPECT_EQ(args[kDemo.count], 3);
  EXPECT_FALSE(args.Has(kDemo.count));
  EXPECT_TRUE(args.Has(kDemo.kinds));
  EXPECT_EQ(args.OperandTexts(), (Lines{"2001-11-09", "2001-11-13"}));
  EXPECT_EQ(args[kDemo.dates].back(), (Date{2001, 11, 13}));
}

TEST(CommandShape, ARepeatedOptionKeepsEachValueInOrder) {
  class Many final : public Command {
   public:
    Many() : Command("many", "", "") {}
    const RepeatedOption<Date> date = Declare(Valued("--date", ValueKind::Day, "YYYY-MM-DD", "a day").Repeated());
    const ValuedOption<std::string> column =
        Declare(Valued("--column", ValueKind::Word, "NAME", "a column").Fallback("mtbf_percent"));
    const OptionalOption<std::string> out = Declare(Valued("--out", ValueKind::Path, "FILE", ""));

   private:
    int Body(const ParsedArgs&, const CommandStreams&) const override { return exitOk; }
  };
  const Many many;
  const CommandSpec& declared = many.Declared();
  EXPECT_EQ(UsageText(declared), "usage: termfit many [--date YYYY-MM-DD ...] [--column NAME] [--out FILE]");
  EXPECT_EQ(ManSynopsis(declared),
            ".B termfit many\n.RB [ \\-\\-date\n.IR \\%YYYY-MM-DD \" ...]\"\n.RB [ \\-\\-column\n.IR NAME ]\n"
            ".RB [ \\-\\-out\n.IR FILE ]\n");
  const Checked<ParsedArgs> parsed =
      ParseArgs(declared, {"--date", "2001-11-13", "--column", "rmse_bp", "--date=2001-11-09", "--date", "1962-01-02"});
  ASSERT_TRUE(parsed.value) << parsed.problem;
  EXPECT_EQ((*parsed.value)[many.date], (std::vector<Date>{{2001, 11, 13}, {2001, 11, 9}, {1962, 1, 2}}));
  EXPECT_EQ((*parsed.value)[many.column], "rmse_bp");
  EXPECT_TRUE((*ParseArgs(declared, {}).value)[many.date].empty());
  EXPECT_EQ((*ParseArgs(declared, {}).value)[many.column], "mtbf_percent");
  // One bad value refuses the lot; an option not repeated stays refused twice.
  EXPECT_EQ(ParseArgs(declared, {"--date", "2001-11-13", "--date", "2001-13-01"}).problem,
            "--date: \"2001-13-01\" is not a calendar day");
  EXPECT_EQ(ParseArgs(declared, {"--out", "a", "--out", "b"}).problem, "option --out given twice");
  EXPECT_EQ(ParseArgs(declared, {"--column="}).problem, "option --column needs a value");
}

// Each option is read through the handle its declaration gave; a name
// declared twice would leave one of the two unread, and is refused as the
// command is made.
TEST(CommandShape, AnOptionDeclaredTwiceRefusesTheCommand) {
  class Twice final : public Command {
   public:
    Twice() : Command("twice", "", "") {}

   private:
    int Body(const ParsedArgs&, const CommandStreams&) const override { return exitOk; }
    const OptionalOption<std::string> out_ = Declare(Valued("--out", ValueKind::Path, "FILE", ""));
    const FlagOption again_ = Declare(Flag("--out", ""));
  };
  EXPECT_THROW(Twice(), std::logic_error);
}

TEST(CommandShape, ParsingRefusesWithOneWordingAProblem) {
  struct Case {
    Lines args;
    std::string problem;
  };
  const Case cases[] = {
      {{}, "missing --out FILE"},
      {{"--out", "a", "--force=1"}, "option --force takes no value"},
      {{"--out", "a", "--out", "b"}, "option --out given twice"},
      {{"--out"}, "option --out needs a value"},
      {{"--out="}, "option --out needs a value"},
      {{"--out", "a", "-x"}, "unknown option \"-x\""},
      {{"--out", "a", "--shade"}, "--shade goes only with --fit"},
      {{"--force", "--out", "a", "--count", "10"}, "--count: \"10\" is not a whole number from 1 to 9"},
      {{"--out", "a", "--count", "+3"}, "--count: \"+3\" is not a whole number from 1 to 9"},
      {{"--out", "a", "--from", "2001-02-29"}, "--from: \"2001-02-29\" is not a calendar day"},
      {{"--out", "a", "--to", "2001-2-28"}, "--to: malformed date \"2001-2-28\""},
      {{"--out", "a", "--kinds", "single,,uniform"}, "--kinds: unknown kind \"\""},
      {{"--out", "a", "2062-01-01"}, "date outside 1962 to 2061: 2062-01-01"},
      {{"--out", "a", "\x1b[2J"}, "malformed date \"\\x1B[2J\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Checked<ParsedArgs> parsed = ParseArgs(kDeclared, c.args);
    EXPECT_FALSE(parsed.value);
    EXPECT_EQ(parsed.problem, c.problem);
  }
}

TEST(CommandShape, ARunGivesOneExitStatusAKindOfOutcome) {
  struct Case {
    Lines args;
    int status;
    std::string out;
    std::string err;
  };
  const std::string usage = UsageText(kDeclared) + "\n";
  const Case cases[] = {
      {{"--out", "a", "--from", "2001-01-02"}, 0, "2001-01-02\n", ""},
      {{"--help", "--bogus"}, 0, HelpText(kDeclared), ""},
      {{"-h", "--bogus"}, 0, HelpText(kDeclared), ""},
      {{"--bogus"}, 2, "", "termfit demo: unknown option \"--bogus\"\n" + usage},
      {{"--out", "a", "--from", "2001-01-02", "--to", "2001-01-01"},
       2,
       "",
       "termfit demo: --from 2001-01-02 is after --to 2001-01-01\n" + usage},
      {{"--out", "a", "--fit"}, 1, "", "termfit demo: cannot fit\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(kDemo.Run(c.args, {-1, out, err}), c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }
}

TEST(CommandShape, ReadersOfSizesAndKinds) {
  EXPECT_EQ(ReadSize("800x600", 200, 10000).value->width, 800);
  EXPECT_EQ(ReadSize("800x600", 200, 10000).value->height, 600);
  for (const char* bad : {"800", "800x", "x600", "800x600x1", "199x600", "800X600", "-800x600"})
    EXPECT_EQ(ReadSize(bad, 200, 10000).problem, Quoted(bad) + " is not WIDTHxHEIGHT with each side from 200 to 10000")
        << bad;
  // A physical size: its points, and its pixels at 96 an inch.
  struct Physical {
    const char* text;
    int width;
    int height;
    double pointsWide;
    double pointsHigh;
  };
  for (const Physical& p : {Physical{"6x4in", 576, 384, 432, 288}, Physical{"160x100mm", 605, 378, 453.5433, 283.4646},
                            Physical{"2.5x3.25in", 240, 312, 180, 234}}) {
    SCOPED_TRACE(p.text);
    const Checked<ImageSize> size = ReadSize(p.text, 200, 10000);
    ASSERT_TRUE(size.value) << size.problem;
    EXPECT_EQ(size.value->width, p.width);
    EXPECT_EQ(size.value->height, p.height);
    EXPECT_NEAR(size.value->pointsWide, p.pointsWide, 1e-3);
    EXPECT_NEAR(size.value->pointsHigh, p.pointsHigh, 1e-3);
    EXPECT_TRUE(size.value->Physical());
  }
  EXPECT_FALSE(ReadSize("800x600", 200, 10000).value->Physical());
  for (const char* bad : {"1x1in", "6x4", "6xin", "x4mm", "6x-4in", "6x4cm", "200x200in"})
    EXPECT_FALSE(ReadSize(bad, 200, 10000).value) << bad;
  EXPECT_EQ(ReadSize("1x1in", 200, 10000).problem,
            "\"1x1in\" is not WIDTHxHEIGHT in inches (6x4in) or millimetres (160x100mm) with each side from 200 to "
            "10000 pixels at 96 an inch");
  EXPECT_EQ(ReadKinds("all", false).value,
            (std::vector<LifeTimeKind>(std::begin(lifeTimeKinds), std::end(lifeTimeKinds))));
  EXPECT_EQ(ReadKinds("linear", true).value, (std::vector<LifeTimeKind>{Linear}));
  EXPECT_EQ(ReadKinds("all", true).problem, "\"all\" names more than one kind");
  EXPECT_EQ(ReadKinds("Single", false).problem, "unknown kind \"Single\"");
}

TEST(CommandShape, CountsAreWrittenWithTheirNoun) {
  EXPECT_EQ(CountOf(0, "date"), "0 dates");
  EXPECT_EQ(CountOf(1, "date"), "1 date");
  EXPECT_EQ(CountOf(2, "date"), "2 dates");
}

// A program started with no words at all, not even its name (as execve
// allowed before Linux 5.18), has no arguments: the usage, not a read
// before the words.
TEST(RunTermfit, AStartWithoutWordsGivesTheUsage) {
  const Command* const fitOnly[] = {&fitCommand};
  char* noWords[] = {nullptr};
  std::ostringstream err;
  std::streambuf* const earlier = std::cerr.rdbuf(err.rdbuf());
  const int status = RunTermfit(0, noWords, fitOnly);
  std::cerr.rdbuf(earlier);
  EXPECT_EQ(status, exitUsage);
  EXPECT_EQ(err.str(), "usage: termfit fit ARGUMENTS...\n       termfit help [COMMAND] | --help | --version\n");
}

}  // namespace
