// termfit pca on made-up files: the components of a sample worked out by
// hand, the default terms and the days left out, the scores, the figure,
// and the refusals with their reasons.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ChartImages.h"
#include "ChartPicture.h"
#include "PcaCommand.h"
#include "TestSupport.h"
#include "platform/NumberText.h"

namespace {

// A data line of the day `day` (1 to 28) of January 1990 with the 2-year
// rate `two`, the 10-year rate `ten` and the 30-year rate `thirty` ("ND"
// for none).
std::string Line(int day, const std::string& two, const std::string& ten, const std::string& thirty = "ND") {
  return "199001." + std::string(day < 10 ? "0" : "") + std::to_string(day) + "   ND ND ND ND " + two + " ND ND ND " +
         ten + " ND ND " + thirty;
}

// The fields of each line of `csv` after its header, as numbers where they
// are ("" for a date).
std::vector<std::vector<double>> Numbers(const std::string& csv) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::vector<double>& row = rows.emplace_back();
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');)
      row.push_back(FiniteNumberOf(field).value_or(std::nan("")));
  }
  return rows;
}

// The 2- and 10-year yields (1, 2), (3, 6), (5, 4) on three days: mean
// (3, 4), centred (-2, -2), (0, 2), (2, 0), covariance [[4, 2], [2, 4]] with
// eigenvalues 6 along (1, 1) and 2 along (-1, 1), shares 0.75 and 0.25.
// Their changes (2, 4), (2, -2) have the mean (2, 1), covariance [[0, 0],
// [0, 18]]: one component, the 10-year's, with all the variance.
const std::string threeDays = TermFile({Line(2, "1.00", "2.00"), Line(3, "3.00", "6.00"), Line(4, "5.00", "4.00")});

class PcaTest : public testing::Test {
 protected:
  TempWorkDir dir_;
};

TEST_F(PcaTest, ASmallSampleByHand) {
  dir_.Write("termdata.txt", threeDays);
  const CommandOutcome levels = RunCommand(pcaCommand, {"--levels", "--scores", "scores.csv"});
  ASSERT_EQ(levels.status, 0) << levels.err;
  EXPECT_TRUE(levels.out.starts_with("component,eigenvalue,explained,cumulative,2y,10y\n"));
  const double r = 1 / std::sqrt(2.0);
  const std::vector<std::vector<double>> expected = {{1, 6, 0.75, 0.75, r, r}, {2, 2, 0.25, 1, -r, r}};
  const std::vector<std::vector<double>> rows = Numbers(levels.out);
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < expected[i].size(); ++j) EXPECT_NEAR(rows[i][j], expected[i][j], 1e-12);
  // The scores: the centred rows on each loading, dated by their days.
  const std::string scores = ReadFile(dir_.Path() / "scores.csv");
  EXPECT_TRUE(scores.starts_with("date,pc1,pc2\n1990-01-02,"));
  const std::vector<std::vector<double>> scored = {{-4 * r, 0}, {2 * r, 2 * r}, {2 * r, -2 * r}};
  const std::vector<std::vector<double>> read = Numbers(scores);
  ASSERT_EQ(read.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k)
    for (std::size_t c = 0; c < 2; ++c) EXPECT_NEAR(read[k][c + 1], scored[k][c], 1e-12);
  EXPECT_EQ(levels.err,
            "termfit pca: 3 vectors of yields at 2y,10y, 1990-01-02 to 1990-01-04; the first 2 "
            "components explain 100.0 %\n");

  const CommandOutcome changes = RunCommand(pcaCommand, {"--scores", "changes.csv"});
  ASSERT_EQ(changes.status, 0) << changes.err;
  const std::vector<std::vector<double>> components = Numbers(changes.out);
  ASSERT_EQ(components.size(), 2u);
  EXPECT_NEAR(components[0][1], 18, 1e-12);
  EXPECT_NEAR(components[0][2], 1, 1e-12);
  EXPECT_NEAR(components[0][4], 0, 1e-12);
  EXPECT_NEAR(components[0][5], 1, 1e-12);
  EXPECT_NEAR(components[1][1], 0, 1e-12);
  // The changes are dated by their later day: the 3rd and the 4th.
  EXPECT_TRUE(ReadFile(dir_.Path() / "changes.csv").starts_with("date,pc1,pc2\n1990-01-03,"));
  EXPECT_NE(ReadFile(dir_.Path() / "changes.csv").find("\n1990-01-04,"), std::string::npos);
}

// Over 100 days: the 30-year rate missing on one is a default term (99 %),
// missing on two it is not; days missing a chosen term are counted, the
// day without any quote is not.
TEST_F(PcaTest, DefaultTermsAreThoseQuotedOnNinetyNinePercent) {
  const auto file = [](int missing) {
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i) {
      const std::string key = "1990" + std::string(i / 28 + 1 < 10 ? "0" : "") + std::to_string(i / 28 + 1) + "." +
                              std::string(i % 28 + 1 < 10 ? "0" : "") + std::to_string(i % 28 + 1);
      const std::string two = std::to_string(4 + (i * 7 % 13) / 10.0).substr(0, 4);
      const std::string ten = std::to_string(5 + (i * 5 % 11) / 10.0).substr(0, 4);
      const std::string thirty = i < missing ? "ND" : std::to_string(6 + (i * 3 % 7) / 10.0).substr(0, 4);
      lines.push_back(key + "   ND ND ND ND " + two + " ND ND ND " + ten + " ND ND " + thirty);
    }
    lines.push_back("199005.01   ND ND ND ND ND ND ND ND ND ND ND ND");
    return TermFile(lines);
  };
  dir_.Write("termdata.txt", file(1));
  const CommandOutcome one = RunCommand(pcaCommand, {});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_TRUE(one.out.starts_with("component,eigenvalue,explained,cumulative,2y,10y,30y\n"));
  EXPECT_TRUE(
      one.err.starts_with("termfit pca: 1 day with a quote but none at some of 2y,10y,30y left out\n"
                          "termfit pca: 98 vectors of daily changes at 2y,10y,30y, "));
  dir_.Write("termdata.txt", file(2));
  const CommandOutcome two = RunCommand(pcaCommand, {});
  ASSERT_EQ(two.status, 0) << two.err;
  EXPECT_TRUE(two.out.starts_with("component,eigenvalue,explained,cumulative,2y,10y\n"));
  EXPECT_TRUE(two.err.starts_with("termfit pca: 99 vectors of daily changes at 2y,10y, "));
  const CommandOutcome chosen = RunCommand(pcaCommand, {"--terms", "120,360", "--step", "5"});
  ASSERT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_TRUE(chosen.out.starts_with("component,eigenvalue,explained,cumulative,10y,30y\n"));
  EXPECT_TRUE(
      chosen.err.starts_with("termfit pca: 2 days with a quote but none at some of 10y,30y left out\n"
                             "termfit pca: 93 vectors of changes over 5 days at 10y,30y, "));
}

TEST_F(PcaTest, TheFigureDrawsTheFirstThreeLoadings) {
  dir_.Write("termdata.txt", TermFile({Line(2, "1.00", "2.00", "3.10"), Line(3, "3.00", "6.00", "2.90"),
                                       Line(4, "5.00", "4.00", "3.30"), Line(5, "4.00", "4.50", "3.00")}));
  const CommandOutcome drawn = RunCommand(pcaCommand, {"--levels", "--figure", "loadings.png", "--size", "600x400"});
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  const QImage image = ReadRgb(dir_.Path() / "loadings.png");
  EXPECT_EQ(image.size(), QSize(600, 400));
  EXPECT_EQ(image.text("Title").toStdString(),
            "Loadings of the principal components of yields, 1990-01-02 to 1990-01-05");
  const Frame frame = PlotFrameOf(image);
  for (std::size_t c = 0; c < 3; ++c)
    EXPECT_GT(
        CountTinted(image, SeriesColour(c), frame.box.left(), frame.box.top(), frame.box.right(), frame.box.bottom()),
        20)
        << c;
  // The legend above the frame lists them in reading order, PC1, PC2, PC3,
  // each sample in its line's colour: the middles of the pixels of each
  // colour there follow row by row, left to right.
  std::vector<QPointF> samples;
  for (std::size_t c = 0; c < 3; ++c) {
    QPointF sum;
    int count = 0;
    for (int y = 0; y < frame.box.top(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == (SeriesColour(c) & 0xFFFFFF)) {
          sum += QPointF(x, y);
          ++count;
        }
    ASSERT_GT(count, 10) << c;
    samples.push_back(sum / count);
  }
  for (std::size_t c = 1; c < 3; ++c) {
    const bool sameRow = std::abs(samples[c].y() - samples[c - 1].y()) < 4;
    EXPECT_TRUE(sameRow ? samples[c - 1].x() < samples[c].x() : samples[c - 1].y() < samples[c].y()) << c;
  }
}

TEST_F(PcaTest, RefusalsSayWhy) {
  dir_.Write("termdata.txt", threeDays);
  struct Case {
    std::vector<std::string> args;
    std::string problem;  // the line on standard error after "termfit pca: ", or its beginning
  };
  const Case cases[] = {
      {{"--terms", "24,100"},
       "--terms takes terms in months, 1, 3, 6, 12, 24, 36, 60, 84, 120, 240 or 360, not \"100\""},
      {{"--terms", "120"}, "--terms takes two terms or more, not \"120\""},
      {{"--terms", "24,120,24"}, "--terms names \"24\" twice"},
      {{"--levels", "--step", "2"}, "--step takes changes, not --levels"},
      {{"--size", "600x400"}, "--size goes with --figure"},
      {{"--from", "1990-02-01", "--to", "1990-01-01"}, "--from 1990-02-01 is after --to 1990-01-01"},
      {{"--figure", "loadings.txt"},
       "--figure \"loadings.txt\" has the suffix \"txt\", no image format Qt writes (svg, pdf, "},
      {{"--out", "pca.csv", "--scores", "./pca.csv"}, "--out and --scores name the same output \"./pca.csv\""},
      {{"--scores", "-"}, "--out and --scores name the same output \"-\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandOutcome refused = RunCommand(pcaCommand, c.args);
    EXPECT_EQ(refused.status, 2);
    // The line of the problem; the image formats Qt writes depend on its plugins.
    const std::string line = FirstLine(refused.err);
    EXPECT_EQ(line.substr(0, std::min(line.size(), 13 + c.problem.size())), "termfit pca: " + c.problem);
    EXPECT_EQ(refused.out, "");
  }
  const CommandOutcome few = RunCommand(pcaCommand, {"--to", "1990-01-02"});
  EXPECT_FALSE(std::filesystem::exists("pca.csv"));
  EXPECT_EQ(few.status, 1);
  EXPECT_EQ(few.err,
            "termfit pca: \"termdata.txt\" holds 0 vectors of daily changes at 2y,10y on the days chosen; "
            "the covariance takes two or more\n");
}

// Runs that cannot give every output they are asked for end with status 1
// and the reason, and write none of them.
TEST_F(PcaTest, FailuresWriteNoOutput) {
  struct Case {
    std::string data;
    std::vector<std::string> args;
    std::string err;  // the last line on standard error
  };
  const std::string same = TermFile({Line(2, "1.00", "2.00"), Line(3, "1.00", "2.00"), Line(4, "1.00", "2.00")});
  const Case cases[] = {
      // Days that do not change: a zero covariance, whose shares would be 0 / 0.
      {same,
       {},
       "termfit pca: \"termdata.txt\" holds 2 vectors of daily changes at 2y,10y on the days chosen, all "
       "the same: no variance for a component to explain"},
      {same,
       {"--levels"},
       "termfit pca: \"termdata.txt\" holds 3 vectors of yields at 2y,10y on the days chosen, "
       "all the same: no variance for a component to explain"},
      // No day in the span: no terms to default to, for want of any quote.
      {threeDays,
       {"--from", "1990-02-01"},
       "termfit pca: \"termdata.txt\" holds no day with a quote on the days chosen"},
      // A broken line of 1e200 %: changes whose squares no double holds.
      {TermFile({Line(2, "1.00", "2.00"), Line(3, "1e200", "2.00"), Line(4, "1.00", "2.00")}),
       {},
       "termfit pca: \"termdata.txt\" holds 2 vectors of daily changes at 2y,10y on the days chosen, too large "
       "for a covariance a double holds: the change at 2y to 1990-01-03 is 1e+200"},
      // A later output that cannot be made is found before the first is written.
      {threeDays,
       {"--scores", "missing/scores.csv"},
       "termfit pca: cannot create \"missing/scores.csv\": No such file or directory"},
      {threeDays,
       {"--figure", "termdata.txt/loadings.png"},
       "termfit pca: cannot create \"termdata.txt/loadings.png\": Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    dir_.Write("termdata.txt", c.data);
    std::vector<std::string> args = {"--out", "pca.csv"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandOutcome failed = RunCommand(pcaCommand, args);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err.substr(failed.err.rfind('\n', failed.err.size() - 2) + 1), c.err + "\n");
    EXPECT_FALSE(std::filesystem::exists("pca.csv"));
  }
}

}  // namespace
