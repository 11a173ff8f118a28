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
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FitCommand.h"
#include "ImportCommand.h"
#include "TestSupport.h"
#include "platform/NumberText.h"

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
  // Standard output of `fit --data FILE --model MODEL` as the build before
  // the constraints wrote it: its hash and size; standard error the count
  // of the days left out, where that build named each (as --verbose does).
  // Up to 30 July 2001: from 31 July 2001 on the days have a 1-month yield,
  // which the fits take now and that build left out.
  struct Case {
    std::string data;
    const char* model;
    std::uint64_t hash;
    std::size_t size;
    std::string err;
  };
  const std::string svenssonLeftOut =
      "termfit fit: 3,592 days with fewer than 6 quotes left out; --verbose names each\n";
  const Case cases[] = {
      {h15.string(), "nelson-siegel", 0x9a7458ba7a8ba2cau, 1460014, ""},
      {h15.string(), "svensson", 0xabc44aa8bd9ec3d7u, 1118314, svenssonLeftOut},
      {"fred.txt", "nelson-siegel", 0x9a7458ba7a8ba2cau, 1460014, ""},
      {"fred.txt", "svensson", 0xabc44aa8bd9ec3d7u, 1118314, svenssonLeftOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data + " " + c.model);
    const CommandOutcome fit =
        RunCommand(fitCommand, {"--data", c.data, "--model", c.model, "--constraints", "none", "--to", "2001-07-30"});
    EXPECT_EQ(fit.status, 0);
    EXPECT_EQ(fit.out.size(), c.size);
    EXPECT_EQ(HashOf(fit.out), c.hash);
    EXPECT_EQ(fit.err, c.err);
  }
}

// The fields of the CSV `text` by date, each row a map from its header's
// names.
std::map<std::string, std::map<std::string, std::string>> RowsOf(const std::string& text) {
  std::map<std::string, std::map<std::string, std::string>> rows;
  std::vector<std::string> names;
  std::size_t start = 0;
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
    if (names.empty()) {
      names = f;
    } else {
      std::map<std::string, std::string>& row = rows[f[0]];
      for (std::size_t i = 0; i < f.size() && i < names.size(); ++i) row[names[i]] = f[i];
    }
    start = end + 1;
  }
  return rows;
}

double Number(const std::map<std::string, std::string>& row, const std::string& name) {
  const std::string& text = row.at(name);
  return text.empty() ? 0.0 : std::stod(text);
}

// The value at `share` (0 to 1) of the sorted `values`.
double Quantile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5)];
}

// The par yield of a row's own parameters at `years`, from the formula.
double ParOfRow(const std::map<std::string, std::string>& row, double years) {
  const auto loading = [](double x) { return (1 - std::exp(-x)) / x; };
  const double x1 = years / Number(row, "t1");
  double par = Number(row, "b0") + Number(row, "b1") * loading(x1) + Number(row, "b2") * (loading(x1) - std::exp(-x1));
  if (Number(row, "b3") != 0.0) {
    const double x2 = years / Number(row, "t2");
    par += Number(row, "b3") * (loading(x2) - std::exp(-x2));
  }
  return par;
}

// The day's quotes of the FRED import by date: (years, rate), from its
// lines as written (the layout's columns, the unused slot left out).
std::map<std::string, std::vector<std::pair<double, double>>> QuotesOf(const std::string& path) {
  std::map<std::string, std::vector<std::pair<double, double>>> days;
  std::ifstream in(path);
  std::string line;
  const int months[] = {1, 3, 6, 12, 24, 36, 60, 84, 120, 0, 240, 360};
  for (int number = 1; std::getline(in, line); ++number) {
    if (number <= 41 || line.size() < 12) continue;
    const std::string iso = line.substr(0, 4) + "-" + line.substr(4, 2) + "-" + line.substr(7, 2);
    if (days.contains(iso)) continue;
    std::istringstream fields(line.substr(12));
    std::vector<std::pair<double, double>>& quotes = days[iso];
    std::string field;
    for (int column = 0; column < 12 && fields >> field; ++column) {
      if (months[column] == 0 || field == "ND") continue;
      quotes.push_back({months[column] / 12.0, std::stod(field)});
    }
  }
  return days;
}

// The terms at which the forward rates are checked: 0.01, then every 0.05
// years to 30.
std::vector<double> ForwardTerms() {
  std::vector<double> terms = {0.01};
  for (int k = 1; k <= 600; ++k) terms.push_back(k * 0.05);
  return terms;
}

// What the rows of a model's CSV (with the forward rates at ForwardTerms)
// say of their meaning, against the day's quotes: the rows with a forward
// rate outside the band (or none), with some |b1|, |b2|, |b3| above 30, with
// b3 != 0 and t2 not above t1, at a bound; |b0 - the longest-term yield|
// and |b0 + b1 - the shortest-term yield| of each row.
struct Meaning {
  int outOfBand = 0, huge = 0, disordered = 0, atBound = 0;
  std::vector<double> levels, shortRates;
};

Meaning MeaningOf(const std::map<std::string, std::map<std::string, std::string>>& rows,
                  const std::map<std::string, std::vector<std::pair<double, double>>>& quotes) {
  Meaning meaning;
  for (const auto& [date, row] : rows) {
    const std::vector<std::pair<double, double>>& day = quotes.at(date);
    double lowest = INFINITY, highest = -INFINITY;
    for (const auto& [years, rate] : day) {
      lowest = std::min(lowest, rate);
      highest = std::max(highest, rate);
    }
    for (const double term : ForwardTerms()) {
      const std::string& forward = row.at("forward_" + ShortestDigits(term) + "y");
      if (forward.empty() || std::stod(forward) < lowest - 5 || std::stod(forward) > highest + 5) {
        ++meaning.outOfBand;
        break;
      }
    }
    if (std::max({std::abs(Number(row, "b1")), std::abs(Number(row, "b2")), std::abs(Number(row, "b3"))}) > 30)
      ++meaning.huge;
    if (Number(row, "b3") != 0 && !(Number(row, "t1") < Number(row, "t2"))) ++meaning.disordered;
    if (row.at("at_bound") == "1") ++meaning.atBound;
    meaning.levels.push_back(std::abs(Number(row, "b0") - std::max_element(day.begin(), day.end())->second));
    meaning.shortRates.push_back(
        std::abs(Number(row, "b0") + Number(row, "b1") - std::min_element(day.begin(), day.end())->second));
  }
  return meaning;
}

// "14127 rows, 0 with a forward outside the band, ..." for the README's table.
std::string MeaningText(const Meaning& m, std::size_t rows) {
  std::ostringstream text;
  text << rows << " rows, " << m.outOfBand << " with a forward outside the band, " << m.huge
       << " with a beta beyond 30, " << m.disordered << " with t2 below t1, " << m.atBound
       << " at a bound; 95th percentiles |b0 - longest| " << Quantile(m.levels, 0.95) << ", |b0 + b1 - shortest| "
       << Quantile(m.shortRates, 0.95);
  return text.str();
}

TEST(CurveFitsTest, EconomicFitsOfTheFredImportHaveMeaningAtLittleCost) {
#if defined(__SANITIZE_THREAD__)
  // Four fits of the whole import held as parsed rows take more than 20 GB
  // under ThreadSanitizer's shadow memory; the fit's threads are checked
  // by the smaller runs of the jobs' tests.
  GTEST_SKIP() << "the whole import's rows take too much memory under ThreadSanitizer";
#endif
  SKIP_WITHOUT_SHARED(table, "fred-treasury-daily.tsv");
  const TempWorkDir dir;
  ImportFred(table);
  const std::map<std::string, std::vector<std::pair<double, double>>> quotes = QuotesOf("fred.txt");
  std::string at;
  for (const double term : ForwardTerms()) at += (at.empty() ? "" : ",") + ShortestDigits(term);
  struct Case {
    const char* model;
    int freedom;        // the fewest points with a degree of freedom left without constraints
    double medianCost;  // bp, the most the median of the rise of rmse_bp may be
    double highCost;    // bp, and its 95th percentile
  };
  // Svensson's cost at the 95th percentile is beyond its goal of 2 bp:
  // meaning first (see the README's frontier).
  const Case cases[] = {{"nelson-siegel", 5, 0.05, 0.5}, {"svensson", 7, 0.05, 2.6}};
  std::map<std::string, std::map<std::string, std::string>> nelsonSiegel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const CommandOutcome plain = RunCommand(fitCommand, {"--data", "fred.txt", "--model", c.model, "--constraints",
                                                         "none", "--series", "forward", "--at", at});
    const CommandOutcome sound =
        RunCommand(fitCommand, {"--data", "fred.txt", "--model", c.model, "--series", "forward", "--at", at});
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(sound.status, 0);
    const auto before = RowsOf(plain.out);
    const auto after = RowsOf(sound.out);
    // A row for every day of four quotes or more.
    const auto fourOrMore =
        std::count_if(quotes.begin(), quotes.end(), [](const auto& q) { return q.second.size() >= 4; });
    EXPECT_EQ(static_cast<long>(after.size()), fourOrMore);
    EXPECT_EQ(after.size(), 14127u);
    const Meaning meaning = MeaningOf(after, quotes);
    int fallback = 0, held = 0;
    std::vector<double> costs;
    for (const auto& [date, row] : after) {
      const std::vector<std::pair<double, double>>& day = quotes.at(date);
      if (row.at("t2").empty() && c.freedom == 7) ++fallback;
      if (c.freedom == 5 && day.size() == 4) {
        ++held;
        EXPECT_EQ(row.at("t1"), "1.72") << date;
        EXPECT_EQ(row.at("at_bound"), "1") << date;
      }
      if (static_cast<int>(day.size()) >= c.freedom) {
        const auto plainRow = before.find(date);
        ASSERT_NE(plainRow, before.end()) << date;
        costs.push_back(Number(row, "rmse_bp") - Number(plainRow->second, "rmse_bp"));
      }
      if (c.freedom == 7) {
        EXPECT_LE(Number(row, "rmse_bp"), Number(nelsonSiegel.at(date), "rmse_bp") * (1 + 1e-12)) << date;
      }
    }
    EXPECT_EQ(meaning.outOfBand, 0);
    EXPECT_EQ(meaning.huge, 0);
    EXPECT_EQ(meaning.disordered, 0);
    EXPECT_LE(Quantile(meaning.levels, 0.95), 2 + 1e-9);
    EXPECT_LE(Quantile(meaning.shortRates, 0.95), 1.5 + 1e-9);
    const double median = Quantile(costs, 0.5);
    const double high = Quantile(costs, 0.95);
    EXPECT_LE(median, c.medianCost);
    EXPECT_LE(high, c.highCost);
    std::cout << c.model << " none: " << MeaningText(MeaningOf(before, quotes), before.size()) << '\n'
              << c.model << " economic: " << MeaningText(meaning, after.size()) << " (" << held
              << " with the decay held, " << fallback << " Svensson rows that are the Nelson-Siegel fit); on "
              << costs.size() << " days with a degree of freedom the rise of rmse_bp has median " << median
              << ", 95th percentile " << high << ", 99th " << Quantile(costs, 0.99) << ", worst "
              << Quantile(costs, 1.0) << '\n';
    if (c.freedom == 5) nelsonSiegel = after;
  }
}

// Days of the FRED import with known answers: the forward rates of
// 1981-11-16 and 1981-11-10 within the band and no empty column, the par
// curve of 1977-03-01 the model's own at half a year (below its shortest
// term), a day of four quotes in 1962 fitted by Nelson-Siegel with the
// held decay and by Svensson with the same curve; every series column
// given back by the row's own parameters; the residuals giving back
// rmse_bp and max_abs_bp.
TEST(CurveFitsTest, KnownDaysOfTheFredImport) {
  SKIP_WITHOUT_SHARED(table, "fred-treasury-daily.tsv");
  const TempWorkDir dir;
  ImportFred(table);
  const std::map<std::string, std::vector<std::pair<double, double>>> quotes = QuotesOf("fred.txt");
  const std::vector<std::string> days = {"1981-11-16", "1981-11-10", "1977-03-01", "1962-01-02"};
  const std::string terms = "0.5,1,2,5,10,20,29,30";
  std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> fits;
  for (const char* model : {"nelson-siegel", "svensson"}) {
    std::vector<std::string> args = {
        "--data", "fred.txt", "--model", model, "--residuals", "--series", "par,zero,forward,forward1y,discount",
        "--at",   terms};
    args.insert(args.end(), days.begin(), days.end());
    const CommandOutcome fit = RunCommand(fitCommand, args);
    ASSERT_EQ(fit.status, 0) << fit.err;
    EXPECT_EQ(fit.err, "");
    fits[model] = RowsOf(fit.out);
    ASSERT_EQ(fits[model].size(), days.size()) << model;
    for (const auto& [date, row] : fits[model]) {
      SCOPED_TRACE(std::string(model) + " " + date);
      const std::vector<std::pair<double, double>>& day = quotes.at(date);
      double lowest = INFINITY, highest = -INFINITY;
      for (const auto& [years, rate] : day) {
        lowest = std::min(lowest, rate);
        highest = std::max(highest, rate);
      }
      for (const char* term : {"0.5", "1", "2", "5", "10", "20", "29", "30"}) {
        const double t = std::stod(term);
        const std::string y = std::string("_") + term + "y";
        for (const char* series : {"par", "zero", "forward", "forward1y", "discount"})
          EXPECT_FALSE(row.at(series + y).empty()) << series << y;
        EXPECT_NEAR(Number(row, "par" + y), ParOfRow(row, t), 1e-8) << term;
        EXPECT_NEAR(Number(row, "discount" + y), std::exp(-Number(row, "zero" + y) * t / 100), 1e-8) << term;
        EXPECT_GE(Number(row, "forward" + y), lowest - 5) << term;
        EXPECT_LE(Number(row, "forward" + y), highest + 5) << term;
      }
      EXPECT_NEAR(Number(row, "forward1y_29y"), 30 * Number(row, "zero_30y") - 29 * Number(row, "zero_29y"), 1e-8);
      // The residuals give back rmse_bp and max_abs_bp.
      double squares = 0, largest = 0;
      int count = 0;
      for (const char* term : {"1m", "3m", "6m", "1y", "2y", "3y", "5y", "7y", "10y", "20y", "30y"}) {
        if (row.at(std::string("resid_") + term).empty()) continue;
        const double r = Number(row, std::string("resid_") + term);
        squares += r * r;
        largest = std::max(largest, std::abs(r));
        ++count;
      }
      EXPECT_EQ(count, static_cast<int>(day.size()));
      EXPECT_NEAR(std::sqrt(squares / count), Number(row, "rmse_bp"), 1e-9);
      EXPECT_NEAR(largest, Number(row, "max_abs_bp"), 1e-9);
    }
  }
  // 1977-03-01 quotes from one year on: at half a year the model's curve.
  EXPECT_EQ(quotes.at("1977-03-01").front().first, 1.0);
  // 1962-01-02: four quotes, Nelson-Siegel's decay held, Svensson its fit.
  const auto& ns62 = fits["nelson-siegel"]["1962-01-02"];
  const auto& sv62 = fits["svensson"]["1962-01-02"];
  EXPECT_EQ(ns62.at("points"), "4");
  EXPECT_EQ(ns62.at("t1"), "1.72");
  EXPECT_EQ(ns62.at("at_bound"), "1");
  EXPECT_EQ(sv62.at("b3"), "0");
  EXPECT_EQ(sv62.at("t2"), "");
  for (const char* column : {"b0", "b1", "b2", "t1", "rmse_bp", "max_abs_bp", "par_30y", "forward_10y"})
    EXPECT_EQ(sv62.at(column), ns62.at(column)) << column;
}

}  // namespace
