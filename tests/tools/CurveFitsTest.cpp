// termfit fit with the curve models over the real data: without constraints
// exactly what the fits always wrote (a hash of the output of the build
// before the constraints), and with them every row of the FRED import
// within sound bounds, at a small cost in RMSE against the plain fit of the
// same day, Svensson never above Nelson-Siegel. Skipped without the real
// data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "FitCommand.h"
#include "ImportCommand.h"
#include "TestSupport.h"

namespace {

// The 64-bit FNV-1a hash of `text`.
std::uint64_t HashOf(const std::string& text) {
  std::uint64_t h = 0xcbf29ce484222325u;
  for (const unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3u;
  }
  return h;
}

// The FRED table imported into fred.txt of the working directory.
void ImportFred(const std::filesystem::path& table) {
  const CommandOutcome imported = RunCommand(importCommand, {"--out", "fred.txt", table.string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
}

TEST(CurveFitsTest, WithoutConstraintsWriteWhatTheyAlwaysWrote) {
  SKIP_WITHOUT_SHARED(table, "fred-treasury-daily.tsv");
  SKIP_WITHOUT_SHARED(h15, "termdata-h15.txt");
  const TempWorkDir dir;
  ImportFred(table);
  // Standard output then standard error of `fit --data FILE --model MODEL`
  // as the build before the constraints wrote them: their hash and size. Up
  // to 30 July 2001: from 31 July 2001 on the days have a 1-month yield,
  // which the fits take now and that build left out.
  struct Case {
    std::string data;
    const char* model;
    std::uint64_t hash;
    std::size_t size;
  };
  const Case cases[] = {
      {h15.string(), "nelson-siegel", 0x9a7458ba7a8ba2cau, 1460014},
      {h15.string(), "svensson", 0x4cf97cce65303fe4u, 1409266},
      {"fred.txt", "nelson-siegel", 0x9a7458ba7a8ba2cau, 1460014},
      {"fred.txt", "svensson", 0x4cf97cce65303fe4u, 1409266},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data + " " + c.model);
    const CommandOutcome fit =
        RunCommand(fitCommand, {"--data", c.data, "--model", c.model, "--constraints", "none", "--to", "2001-07-30"});
    EXPECT_EQ(fit.status, 0);
    const std::string written = fit.out + fit.err;
    EXPECT_EQ(written.size(), c.size);
    EXPECT_EQ(HashOf(written), c.hash);
  }
}

// One row of a curve model's CSV: the parameters, rmse_bp and the points.
struct Row {
  double b0 = 0, b1 = 0, b2 = 0, b3 = 0, rmse = 0;
  int points = 0;
};

// The rows of the CSV `text` by date.
std::map<std::string, Row> RowsOf(const std::string& text) {
  std::map<std::string, Row> rows;
  std::size_t start = text.find('\n') + 1;  // after the header
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    std::vector<std::string> f;
    for (std::size_t at = start;;) {
      const std::size_t comma = text.find(',', at);
      if (comma == std::string::npos || comma > end) {
        f.push_back(text.substr(at, end - at));
        break;
      }
      f.push_back(text.substr(at, comma - at));
      at = comma + 1;
    }
    const auto number = [](const std::string& s) { return s.empty() ? 0.0 : std::stod(s); };
    rows[f[0]] = {number(f[2]), number(f[3]), number(f[4]), number(f[5]), number(f[8]), std::stoi(f[10])};
    start = end + 1;
  }
  return rows;
}

// The value at `share` (0 to 1) of the sorted `values`.
double Quantile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5)];
}

TEST(CurveFitsTest, EconomicFitsOfTheFredImportAreSoundAtLittleCost) {
  SKIP_WITHOUT_SHARED(table, "fred-treasury-daily.tsv");
  const TempWorkDir dir;
  ImportFred(table);
  struct Case {
    const char* model;
    int parameters;
    double medianCost;  // bp, the most the median of the rise of rmse_bp may be
    double highCost;    // bp, and its 95th percentile
  };
  // Svensson's plain fits buy their last basis points with betas in the
  // thousands on many days (the 20-year rate above the 30-year in 1995 to
  // 2000); held to the caps, with the second hump free to lie below the
  // first, they cost a 95th percentile of 0.94 bp.
  const Case cases[] = {{"nelson-siegel", 4, 0.05, 0.5}, {"svensson", 6, 0.05, 1.0}};
  std::map<std::string, Row> nelsonSiegel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const CommandOutcome plain =
        RunCommand(fitCommand, {"--data", "fred.txt", "--model", c.model, "--constraints", "none"});
    const CommandOutcome sound = RunCommand(fitCommand, {"--data", "fred.txt", "--model", c.model});
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(sound.status, 0);
    const std::map<std::string, Row> before = RowsOf(plain.out);
    const std::map<std::string, Row> after = RowsOf(sound.out);
    int broken = 0;
    int huge = 0;
    int noFreedom = 0;
    std::vector<double> costs;
    for (const auto& [date, row] : after) {
      const double shortRate = row.b0 + row.b1;
      if (!(row.b0 >= 0 && row.b0 <= 25 && shortRate >= 0 && shortRate <= 25)) ++broken;
      if (std::max({std::abs(row.b1), std::abs(row.b2), std::abs(row.b3)}) > 50) ++huge;
      if (row.points <= c.parameters) ++noFreedom;
      const auto plainRow = before.find(date);
      ASSERT_NE(plainRow, before.end()) << date;
      costs.push_back(row.rmse - plainRow->second.rmse);
      if (c.parameters == 6) {
        const auto peer = nelsonSiegel.find(date);
        ASSERT_NE(peer, nelsonSiegel.end()) << date;
        EXPECT_LE(row.rmse, peer->second.rmse * (1 + 1e-12)) << date;
      }
    }
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(huge, 0);
    EXPECT_EQ(noFreedom, 0);
    const double median = Quantile(costs, 0.5);
    const double high = Quantile(costs, 0.95);
    EXPECT_LE(median, c.medianCost);
    EXPECT_LE(high, c.highCost);
    std::cout << c.model << ": " << before.size() << " rows without constraints, " << after.size()
              << " with them; rise of rmse_bp median " << median << ", 95th percentile " << high << ", 99th "
              << Quantile(costs, 0.99) << ", worst " << Quantile(costs, 1.0) << '\n';
    if (c.parameters == 4) nelsonSiegel = after;
  }
}

}  // namespace
