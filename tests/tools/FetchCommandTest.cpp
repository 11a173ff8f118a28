// termfit fetch against a server of the test's own on 127.0.0.1: it writes
// what import writes from the same tables (both forms of FRED's header and
// of a missing value, FRED's web service, the Treasury's years), brings a
// file up to date keeping every line, and in every fault of the network or
// of the tables says what went wrong, exits with 1 and leaves the output as
// it was, without a temporary file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "FetchCommand.h"
#include "HttpServer.h"
#include "ImportCommand.h"
#include "TestSupport.h"
#include "sources/Http.h"
#include "termdata/TermDataLayout.h"

namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

const std::vector<std::string> kSeries = {"DGS1MO", "DGS3MO", "DGS6MO", "DGS1",  "DGS2", "DGS3",
                                          "DGS5",   "DGS7",   "DGS10",  "DGS20", "DGS30"};
const std::vector<std::string> kDays = {"2024-02-29", "2024-03-01", "2024-03-04", "2024-03-05", "2024-03-06",
                                        "2024-03-07", "2024-03-08", "2024-03-11", "2024-03-12"};

// How FRED writes a series: the name of its date column and of a missing value.
struct FredForm {
  const char* what;
  const char* dateColumn;
  const char* missing;
};
const FredForm kDateAndDot{"DATE, missing as .", "DATE", "."};
const FredForm kObservationAndEmpty{"observation_date, missing as nothing", "observation_date", ""};

// A value of the series `s` on the day `i`, as FRED writes one: "3.07".
std::string Value(std::size_t s, std::size_t i) {
  const std::size_t hundredths = (i * 7 + s * 13) % 100;
  return std::to_string(1 + s % 5) + "." + (hundredths < 10 ? "0" : "") + std::to_string(hundredths);
}

// The CSV of the series `s` over the first `days` of kDays: DGS1MO begins on
// the third day, DGS20 misses the fourth.
std::string FredCsv(std::size_t s, std::size_t days, const FredForm& form) {
  std::string csv = std::string(form.dateColumn) + "," + kSeries[s] + "\n";
  for (std::size_t i = kSeries[s] == "DGS1MO" ? 2 : 0; i < days; ++i)
    csv += kDays[i] + "," + (kSeries[s] == "DGS20" && i == 3 ? form.missing : Value(s, i)) + "\n";
  return csv;
}

// The same series as FRED's web service gives it.
std::string FredJson(std::size_t s, std::size_t days) {
  std::string json = "{\"realtime_start\":\"2024-03-12\",\"count\":9,\"observations\":[";
  for (std::size_t i = kSeries[s] == "DGS1MO" ? 2 : 0; i < days; ++i) {
    json += std::string(i == (kSeries[s] == "DGS1MO" ? 2u : 0u) ? "" : ",") +
            "{\"realtime_start\":\"2024-03-12\",\"realtime_end\":\"2024-03-12\",\"date\":\"" + kDays[i] +
            "\",\"value\":\"" + (kSeries[s] == "DGS20" && i == 3 ? "." : Value(s, i)) + "\"}";
  }
  return json + "]}";
}

// A Treasury year, newest first, of the form of its time: 2016 without
// 1 Mo, 2017 plain, 2018 quoted with 2 Mo and a new term, 6 Wk. `days`
// more days of December (from the 17th) stand on top.
std::string TreasuryCsv(int year, int days = 0) {
  std::string csv;
  if (year == 2016) {
    csv =
        "Date,3 Mo,6 Mo,1 Yr,2 Yr,3 Yr,5 Yr,7 Yr,10 Yr,20 Yr,30 Yr\n"
        "12/30/2016,0.51,0.62,0.85,1.20,1.47,1.93,2.25,2.45,2.79,3.06\n"
        "12/29/2016,0.47,0.62,0.85,1.22,1.49,1.94,2.30,2.49,2.83,3.11\n";
  } else if (year == 2017) {
    csv =
        "Date,1 Mo,3 Mo,6 Mo,1 Yr,2 Yr,3 Yr,5 Yr,7 Yr,10 Yr,20 Yr,30 Yr\n"
        "01/04/2017,0.49,0.53,0.64,0.87,1.22,1.50,1.94,2.26,2.46,2.78,3.05\n"
        "01/03/2017,0.52,0.53,0.65,0.89,1.22,1.50,1.94,2.26,2.45,2.78,3.04\n";
  } else if (year == 2018) {
    csv =
        "Date,\"1 Mo\",\"2 Mo\",\"3 Mo\",\"6 Mo\",\"1 Yr\",\"2 Yr\",\"3 Yr\",\"5 Yr\",\"7 Yr\",\"10 Yr\",\"20 Yr\","
        "\"30 Yr\",\"6 Wk\"\n";
    for (int d = 16 + days; d > 16; --d)
      csv += "12/" + std::to_string(d) + "/2018,2.3" + std::to_string(d % 10) +
             ",2.40,2.41,2.50,2.60,2.70,2.71,2.72,2.80,2.90,3.00,3.10,2.35\n";
    csv += "12/14/2018,2.35,2.39,2.39,2.52,2.65,2.72,2.72,2.71,2.79,2.89,3.05,3.14,2.37\n";
  } else {
    csv = "Date,1 Mo,2 Mo,3 Mo,4 Mo,6 Mo,1 Yr,2 Yr,3 Yr,5 Yr,7 Yr,10 Yr,20 Yr,30 Yr\n";  // no day yet
  }
  return csv;
}

int ThisYear() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  return parts.tm_year + 1900;
}

// The names in the working directory, to see that no temporary file stayed.
std::vector<std::string> DirectoryNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The lines of a CRLF text, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// `text` with each `from` written `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// The data lines of a term data file, after its header.
std::string DataPart(const std::string& text) {
  std::size_t at = 0;
  for (std::size_t line = 0; line < headerLines && at != std::string::npos; ++line) at = text.find('\n', at) + 1;
  return text.substr(at);
}

CommandOutcome Fetch(const std::vector<std::string>& args) { return RunCommand(fetchCommand, args); }
CommandOutcome Import(const std::vector<std::string>& args) { return RunCommand(importCommand, args); }

HttpReply Ok(std::string body) { return {200, std::move(body), {}, HttpReply::Shape::whole}; }

// The limits of the tests: short timeouts, a small bound, three tries.
DownloadLimits TestLimits() {
  DownloadLimits limits;
  limits.connectTimeout = milliseconds(2000);
  limits.totalTimeout = milliseconds(500);
  limits.tries = 3;
  limits.backOff = milliseconds(100);
  limits.longestWait = milliseconds(5000);
  limits.maxBytes = std::size_t{1} << 20;
  return limits;
}

class FetchTest : public testing::Test {
 public:
  FetchTest() : server([this](const std::string& target) { return Reply(target); }) {
    setenv("TERMFIT_FRED_URL", server.Url("/fred").c_str(), 1);
    setenv("TERMFIT_TREASURY_URL", server.Url("/ust").c_str(), 1);
    unsetenv("FRED_API_KEY");
    // No proxy of the environment stands between the test and its server.
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
    SetDownloadLimitsForTests(TestLimits());
    SetRetryWaitForTests([this](milliseconds wait) {
      const std::lock_guard<std::mutex> guard(lock_);
      waits_.push_back(wait);
    });
  }
  ~FetchTest() override {
    SetRetryWaitForTests({});
    SetDownloadLimitsForTests(DownloadLimits{});
  }

  // Answers `target` with `replies`, one after the other, the last one from
  // then on.
  void Serve(const std::string& target, std::vector<HttpReply> replies) {
    const std::lock_guard<std::mutex> guard(lock_);
    served_[target] = std::move(replies);
  }

  // Serves the eleven series over the first `days` days in `form`, and
  // keeps them as the files FRED's download would give.
  void ServeFred(std::size_t days, const FredForm& form = kDateAndDot) {
    for (std::size_t s = 0; s < kSeries.size(); ++s) {
      fredFiles[kSeries[s] + ".csv"] = FredCsv(s, days, form);
      Serve("/fred?id=" + kSeries[s], {Ok(FredCsv(s, days, form))});
    }
  }

  // Writes the files of ServeFred into the working directory and imports
  // them into `out`, in the order fetch asks for them.
  CommandOutcome ImportFredFiles(const std::string& out) {
    std::vector<std::string> args = {"--out", out, "--force"};
    for (const std::string& series : kSeries) {
      dir.Write(series + ".csv", fredFiles[series + ".csv"]);
      args.push_back(series + ".csv");
    }
    return Import(args);
  }

  std::vector<milliseconds> Waits() {
    const std::lock_guard<std::mutex> guard(lock_);
    return waits_;
  }

  std::vector<std::string> Targets() const {
    std::vector<std::string> targets;
    for (const HttpRequestSeen& request : server.Requests()) targets.push_back(request.target);
    return targets;
  }

  TempWorkDir dir;
  std::map<std::string, std::string> fredFiles;

 private:
  HttpReply Reply(const std::string& target) {
    const std::lock_guard<std::mutex> guard(lock_);
    const auto it = served_.find(target);
    if (it == served_.end()) {
      // A Treasury year without a fixture has no day yet.
      if (target.starts_with("/ust/")) return Ok(TreasuryCsv(0));
      return {404, "Not Found", {}, HttpReply::Shape::whole};
    }
    HttpReply reply = it->second.front();
    if (it->second.size() > 1) it->second.erase(it->second.begin());
    return reply;
  }

  std::mutex lock_;
  std::map<std::string, std::vector<HttpReply>> served_;  // guarded by lock_
  std::vector<milliseconds> waits_;                       // guarded by lock_

 protected:
  LocalHttpServer server;  // last: stopped before what its handler uses goes
};

TEST_F(FetchTest, FredSeriesAreWrittenAsImportWritesTheirFiles) {
  for (const FredForm& form : {kDateAndDot, kObservationAndEmpty}) {
    SCOPED_TRACE(form.what);
    ServeFred(kDays.size(), form);
    const CommandOutcome fetched = Fetch({"--out", "fetched.txt", "--force"});
    ASSERT_EQ(fetched.status, 0) << fetched.err;
    const CommandOutcome imported = ImportFredFiles("imported.txt");
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(ReadFile(dir.Path() / "fetched.txt"), ReadFile(dir.Path() / "imported.txt"));
    EXPECT_EQ(fetched.out, "wrote 9 dates (2024-02-29 to 2024-03-12) to \"fetched.txt\"\n");
    EXPECT_EQ(fetched.err, "");
  }
  const std::vector<HttpRequestSeen> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2 * kSeries.size());
  for (std::size_t s = 0; s < kSeries.size(); ++s) EXPECT_EQ(requests[s].target, "/fred?id=" + kSeries[s]);
  EXPECT_TRUE(requests[0].userAgent.starts_with("termfit/")) << requests[0].userAgent;
  const std::vector<std::string> data = Lines(ReadFile(dir.Path() / "fetched.txt"));
  ASSERT_EQ(data.size(), headerLines + kDays.size());
  EXPECT_EQ(data[headerLines], "202402.29   ND 2.13 3.26 4.39 5.52 1.65 2.78 3.91 4.04 ND 5.17 1.30");
  EXPECT_EQ(data[headerLines + 3], "202403.05   1.21 2.34 3.47 4.60 5.73 1.86 2.99 3.12 4.25 ND ND 1.51");
}

TEST_F(FetchTest, FredsWebServiceWithAKeyGivesTheSameFile) {
  ServeFred(kDays.size());
  ASSERT_EQ(Fetch({"--out", "csv.txt"}).status, 0);
  setenv("FRED_API_KEY", "k3y-0f-the-test", 1);
  for (std::size_t s = 0; s < kSeries.size(); ++s)
    Serve("/fred?series_id=" + kSeries[s] + "&api_key=k3y-0f-the-test&file_type=json", {Ok(FredJson(s, kDays.size()))});
  const CommandOutcome fetched = Fetch({"--out", "json.txt"});
  ASSERT_EQ(fetched.status, 0) << fetched.err;
  EXPECT_EQ(ReadFile(dir.Path() / "json.txt"), ReadFile(dir.Path() / "csv.txt"));
  EXPECT_EQ(fetched.out, "wrote 9 dates (2024-02-29 to 2024-03-12) to \"json.txt\"\n");

  // The key shows in no message, whatever fails.
  Serve("/fred?series_id=DGS10&api_key=k3y-0f-the-test&file_type=json", {{500, "k3y-0f-the-test", {}, {}}});
  const CommandOutcome failed = Fetch({"--out", "failed.txt"});
  EXPECT_EQ(failed.status, 1);
  const std::string asked = server.Url("/fred?series_id=DGS10&api_key=***&file_type=json");
  const std::string reason = "the server answered 500 (internal server error)";
  EXPECT_EQ(failed.err, "termfit fetch: DGS10: " + reason + "; waiting 0.1 s before try 2 of 3\n" +
                            "termfit fetch: DGS10: " + reason + "; waiting 0.2 s before try 3 of 3\n" +
                            "termfit fetch: cannot download \"" + asked + "\": " + reason + " (3 tries)\n");
  Serve("/fred?series_id=DGS10&api_key=k3y-0f-the-test&file_type=json",
        {Ok("{\"error_code\":400,\"error_message\":\"Bad Request.\"}")});
  EXPECT_EQ(Fetch({"--out", "failed.txt"}).err,
            "termfit fetch: the answer for DGS10 from \"" + asked + "\" is not a list of observations\n");
  EXPECT_FALSE(fs::exists(dir.Path() / "failed.txt"));
}

TEST_F(FetchTest, TreasuryYearsAreWrittenAsImportWritesTheirFiles) {
  for (const int year : {2016, 2017, 2018}) {
    Serve("/ust/" + std::to_string(year) + ".csv", {Ok(TreasuryCsv(year))});
    dir.Write(std::to_string(year) + ".csv", TreasuryCsv(year));
  }
  const CommandOutcome fetched = Fetch({"--out", "fetched.txt", "--source", "treasury", "--from", "2016-01-01"});
  ASSERT_EQ(fetched.status, 0) << fetched.err;
  const CommandOutcome imported = Import({"--out", "imported.txt", "2016.csv", "2017.csv", "2018.csv"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(ReadFile(dir.Path() / "fetched.txt"), ReadFile(dir.Path() / "imported.txt"));
  EXPECT_EQ(fetched.out, "wrote 5 dates (2016-12-29 to 2018-12-14) to \"fetched.txt\"\n");
  EXPECT_EQ(fetched.err,
            "termfit fetch: note: left out the Treasury's terms \"2 Mo\", \"6 Wk\", which the term data layout has "
            "no column for\n");
  EXPECT_EQ(fetched.err, Replaced(imported.err, "termfit import:", "termfit fetch:"));
  // One table a year, to this year, the years without a day adding nothing.
  std::vector<std::string> years;
  for (int year = 2016; year <= ThisYear(); ++year) years.push_back("/ust/" + std::to_string(year) + ".csv");
  EXPECT_EQ(Targets(), years);

  // --from keeps the later days and asks from its year on.
  const CommandOutcome later = Fetch({"--out", "later.txt", "--source", "treasury", "--from", "2017-01-04"});
  ASSERT_EQ(later.status, 0) << later.err;
  EXPECT_EQ(later.out, "wrote 2 dates (2017-01-04 to 2018-12-14) to \"later.txt\"\n");
  EXPECT_EQ(Targets()[years.size()], "/ust/2017.csv");
}

TEST_F(FetchTest, AnUpdateAddsTheNewDaysAndKeepsEveryLine) {
  ServeFred(6);
  ASSERT_EQ(Fetch({"--out", "t.txt"}).status, 0);
  const std::string before = ReadFile(dir.Path() / "t.txt");

  ServeFred(9);
  const CommandOutcome update = Fetch({"--out", "t.txt"});
  ASSERT_EQ(update.status, 0) << update.err;
  EXPECT_EQ(update.out, "added 3 dates (2024-03-08 to 2024-03-12) to \"t.txt\"\n");
  EXPECT_EQ(update.err, "");
  const std::string after = ReadFile(dir.Path() / "t.txt");
  ASSERT_TRUE(DataPart(after).starts_with(DataPart(before)));
  // The file is the one fetched whole, its header's span and count rewritten.
  ASSERT_EQ(Fetch({"--out", "whole.txt"}).status, 0);
  EXPECT_EQ(after, ReadFile(dir.Path() / "whole.txt"));

  // Nothing new: the file stays as it is.
  const CommandOutcome again = Fetch({"--out", "t.txt"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "\"t.txt\" is up to date: the source has no date after 2024-03-12\n");
  EXPECT_EQ(ReadFile(dir.Path() / "t.txt"), after);
  EXPECT_EQ(DirectoryNames(dir.Path()), (std::vector<std::string>{"t.txt", "whole.txt"}));
}

// A source's day beyond the calendar's years, which a plain import writes
// with a note, is left out of an update: the file could not be read again.
TEST_F(FetchTest, AnUpdateLeavesOutADayBeyondTheCalendar) {
  ServeFred(6);
  ASSERT_EQ(Fetch({"--out", "t.txt"}).status, 0);
  for (std::size_t s = 0; s < kSeries.size(); ++s)
    Serve("/fred?id=" + kSeries[s],
          {Ok(FredCsv(s, 8, kDateAndDot) + (kSeries[s] == "DGS10" ? "2070-01-02,5.5\n" : ""))});
  const CommandOutcome update = Fetch({"--out", "t.txt"});
  ASSERT_EQ(update.status, 0) << update.err;
  EXPECT_EQ(update.out, "added 2 dates (2024-03-08 to 2024-03-11) to \"t.txt\"\n");
  EXPECT_NE(update.err.find("termfit fetch: 1 date at the source lies outside 1962 to 2061, which neither the window "
                            "nor termfit reaches; it is left out\n"),
            std::string::npos)
      << update.err;
  EXPECT_EQ(ReadFile(dir.Path() / "t.txt").find("207001.02"), std::string::npos);
  // The file as updated is read by the next update.
  EXPECT_EQ(Fetch({"--out", "t.txt"}).status, 0);
}

TEST_F(FetchTest, AChangedOldValueIsNamedAndKept) {
  ServeFred(7);
  ASSERT_EQ(Fetch({"--out", "t.txt"}).status, 0);
  // The file has lost 4 March, which the source still has.
  const std::vector<std::string> lines = Lines(ReadFile(dir.Path() / "t.txt"));
  std::string before;
  for (const std::string& line : lines)
    if (!line.starts_with("202403.04")) before += line + "\r\n";
  dir.Write("t.txt", before);
  // The source revises the 10-year yield of 1 March and gains a day.
  std::string dgs10 = FredCsv(8, 8, kDateAndDot);
  dgs10 = Replaced(dgs10, "2024-03-01," + Value(8, 1), "2024-03-01,9.99");
  Serve("/fred?id=DGS10", {Ok(dgs10)});
  for (std::size_t s = 0; s < kSeries.size(); ++s)
    if (kSeries[s] != "DGS10") Serve("/fred?id=" + kSeries[s], {Ok(FredCsv(s, 8, kDateAndDot))});
  const CommandOutcome update = Fetch({"--out", "t.txt"});
  ASSERT_EQ(update.status, 0) << update.err;
  EXPECT_EQ(update.err,
            "termfit fetch: 2024-03-01 has other values at the source; its line is kept as it was\n"
            "termfit fetch: 2024-03-04 is at the source but not in the file, before its last day; it is left out\n");
  EXPECT_EQ(update.out, "added 1 date (2024-03-11 to 2024-03-11) to \"t.txt\"\n");
  const std::string after = ReadFile(dir.Path() / "t.txt");
  EXPECT_TRUE(DataPart(after).starts_with(DataPart(before)));
  EXPECT_EQ(Lines(after).size(), headerLines + 7);
  EXPECT_NE(after.find("\r\nDates 2024-02-29 to 2024-03-11, 7 lines.\r\n"), std::string::npos);

  // --force builds it anew from the source as it now is.
  const CommandOutcome rebuilt = Fetch({"--out", "t.txt", "--force"});
  ASSERT_EQ(rebuilt.status, 0) << rebuilt.err;
  EXPECT_EQ(rebuilt.out, "wrote 8 dates (2024-02-29 to 2024-03-11) to \"t.txt\"\n");
  EXPECT_NE(ReadFile(dir.Path() / "t.txt").find("9.99"), std::string::npos);
}

TEST_F(FetchTest, ATreasuryUpdateAsksFromTheYearOfTheLastDay) {
  for (const int year : {2016, 2017, 2018}) Serve("/ust/" + std::to_string(year) + ".csv", {Ok(TreasuryCsv(year))});
  ASSERT_EQ(Fetch({"--out", "t.txt", "--source", "treasury", "--from", "2016-01-01"}).status, 0);
  const std::string before = ReadFile(dir.Path() / "t.txt");
  const std::size_t asked = server.Requests().size();

  Serve("/ust/2018.csv", {Ok(TreasuryCsv(2018, 3))});
  const CommandOutcome update = Fetch({"--out", "t.txt", "--source", "treasury"});
  ASSERT_EQ(update.status, 0) << update.err;
  EXPECT_EQ(update.out, "added 3 dates (2018-12-17 to 2018-12-19) to \"t.txt\"\n");
  EXPECT_TRUE(DataPart(ReadFile(dir.Path() / "t.txt")).starts_with(DataPart(before)));
  // An update and a fresh fetch of the same days write the same bytes.
  ASSERT_EQ(Fetch({"--out", "fresh.txt", "--source", "treasury", "--from", "2016-01-01"}).status, 0);
  EXPECT_EQ(ReadFile(dir.Path() / "t.txt"), ReadFile(dir.Path() / "fresh.txt"));
  EXPECT_EQ(Targets()[asked], "/ust/2018.csv");
  EXPECT_EQ(Targets()[asked + static_cast<std::size_t>(ThisYear() - 2018)],
            "/ust/" + std::to_string(ThisYear()) + ".csv");
}

TEST_F(FetchTest, TreasuryYearsWithoutADayAddNothing) {
  // Every year has the header alone, as early in January.
  const CommandOutcome none = Fetch({"--out", "t.txt", "--source", "treasury", "--from", "2020-01-01"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "termfit fetch: the tables from \"" + server.Url("/ust") +
                          "\" cannot be imported: no dates to write from 2020-01-01\n");
  EXPECT_FALSE(fs::exists(dir.Path() / "t.txt"));

  // Over a file, that is no fault: there is nothing to add.
  const std::string existing = TermFile({"202012.31   ND ND ND ND ND ND ND ND 0.93 ND ND ND"});
  dir.Write("t.txt", existing);
  const CommandOutcome upToDate = Fetch({"--out", "t.txt", "--source", "treasury"});
  ASSERT_EQ(upToDate.status, 0) << upToDate.err;
  EXPECT_EQ(upToDate.out, "\"t.txt\" is up to date: the source has no date after 2020-12-31\n");
  EXPECT_EQ(ReadFile(dir.Path() / "t.txt"), existing);
  EXPECT_EQ(Targets().back(), "/ust/" + std::to_string(ThisYear()) + ".csv");

  const std::string later = std::to_string(ThisYear() + 1);
  const CommandOutcome future = Fetch({"--out", "u.txt", "--source", "treasury", "--from", later + "-01-01"});
  EXPECT_EQ(future.status, 1);
  EXPECT_EQ(future.err, "termfit fetch: the Treasury has no table of " + later + " or later yet\n");
}

// A fault of the network or of the tables, and what fetch says of it.
struct Fault {
  const char* what;
  std::function<void(FetchTest&)> serve;  // after ServeFred(kDays.size())
  std::vector<std::string> args;          // after --out
  std::string message;                    // after "termfit fetch: "
  std::vector<milliseconds> waits;        // between the tries
};

// The messages name the addresses asked: FRED_URL and UST_URL stand for
// those of the environment when the fault is served.
const std::string kCannot = "cannot download \"FRED_URL?id=DGS10\": ";
const std::string kUnreadable = "the tables from \"FRED_URL\" cannot be imported: ";
const std::string kAnswer = "the answer for DGS10 from \"FRED_URL?id=DGS10\" ";

const std::vector<Fault>& Faults() {
  using Shape = HttpReply::Shape;
  static const std::vector<Fault> faults = {
      {"not found",
       [](FetchTest& t) {
         t.Serve("/fred?id=DGS10", {{404, "Not Found", {}, {}}});
       },
       {},
       kCannot + "the server answered 404 (not found)",
       {}},
      {"a server error each time",
       [](FetchTest& t) {
         t.Serve("/fred?id=DGS10", {{500, "", {}, {}}});
       },
       {},
       kCannot + "the server answered 500 (internal server error) (3 tries)",
       {milliseconds(100), milliseconds(200)}},
      {"too many requests, with Retry-After",
       [](FetchTest& t) {
         t.Serve("/fred?id=DGS10", {{429, "", {"Retry-After: 2"}, {}}});
       },
       {},
       kCannot + "the server answered 429 (too many requests) (3 tries)",
       {milliseconds(2000), milliseconds(2000)}},
      {"a Retry-After beyond the longest wait",
       [](FetchTest& t) {
         t.Serve("/fred?id=DGS10", {{503, "", {"Retry-After: 86400"}, {}}});
       },
       {},
       kCannot + "the server answered 503 (service unavailable) (3 tries)",
       {milliseconds(5000), milliseconds(5000)}},
      {"a truncated body",
       [](FetchTest& t) {
         t.Serve("/fred?id=DGS10", {{200, FredCsv(8, 9, kDateAndDot), {}, Shape::truncated}});
       },
       {},
       kCannot + "the connection closed before the whole answer came (3 tries)",
       {milliseconds(100), milliseconds(200)}},
      {"a connection closed without an answer",
       [](FetchTest& t) {
         t.Serve("/fred?id=DGS10", {{200, "", {}, Shape::drop}});
       },
       {},
       kCannot + "the connection was dropped (3 tries)",
       {milliseconds(100), milliseconds(200)}},
      {"a body without end",
       [](FetchTest& t) {
         t.Serve("/fred?id=DGS10", {{200, "DATE,DGS10\n2024-03-01,4.1\n", {}, Shape::endless}});
       },
       {},
       kCannot + "the answer is larger than 1048576 bytes",
       {}},
      {"a body announced too large",
       [](FetchTest& t) {
         t.Serve("/fred?id=DGS10", {{200, std::string((1 << 20) + 1, 'x'), {}, {}}});
       },
       {},
       kCannot + "the answer is larger than 1048576 bytes",
       {}},
      {"a body that trickles, at less than a byte a second",
       [](FetchTest& t) {
         DownloadLimits limits = TestLimits();
         limits.stallTimeout = std::chrono::seconds(1);
         limits.totalTimeout = milliseconds(5000);
         SetDownloadLimitsForTests(limits);
         t.Serve("/fred?id=DGS10", {{200, "", {}, Shape::stall}});
       },
       {},
       kCannot + "less than 1 byte a second came for 1 second",
       {}},
      {"a server that stalls",
       [](FetchTest& t) {
         t.Serve("/fred?id=DGS10", {{200, "", {}, Shape::stall}});
       },
       {},
       kCannot + "no whole answer within 0.5 seconds",
       {}},
      {"redirects in a circle",
       [](FetchTest& t) {
         t.Serve("/fred?id=DGS10", {{302, "", {"Location: /fred?id=DGS10"}, {}}});
       },
       {},
       kCannot + "too many redirects",
       {}},
      {"a redirect away from HTTP",
       [](FetchTest& t) {
         t.Serve("/fred?id=DGS10", {{301, "", {"Location: ftp://127.0.0.1/DGS10.csv"}, {}}});
       },
       {},
       kCannot + "a redirect to a protocol that is not allowed (HTTP or HTTPS, and from HTTPS only HTTPS)",
       {}},
      {"a row of garbage",
       [](FetchTest& t) { t.Serve("/fred?id=DGS10", {Ok("DATE,DGS10\n2024-03-01,4.1\n<td>4.2</td>\n")}); },
       {},
       kUnreadable + "\"DGS10.csv\", line 3: 1 field where the header has 2",
       {}},
      {"a value of garbage",
       [](FetchTest& t) { t.Serve("/fred?id=DGS10", {Ok("DATE,DGS10\n2024-03-01,4.1\n2024-03-04,n/a\n")}); },
       {},
       kUnreadable + "\"DGS10.csv\", line 3: malformed value \"n/a\" for DGS10",
       {}},
      {"a date of garbage",
       [](FetchTest& t) { t.Serve("/fred?id=DGS10", {Ok("DATE,DGS10\n03/01/2024,4.1\n")}); },
       {},
       kUnreadable + "\"DGS10.csv\", line 2: malformed date \"03/01/2024\"",
       {}},
      {"an empty series",
       [](FetchTest& t) { t.Serve("/fred?id=DGS10", {Ok("observation_date,DGS10\n")}); },
       {},
       kAnswer + "holds no dates",
       {}},
      {"an empty answer",
       [](FetchTest& t) { t.Serve("/fred?id=DGS10", {Ok("")}); },
       {},
       kAnswer + "is not its table: its first line is \"\"",
       {}},
      {"an unknown series id: a page instead of a table",
       [](FetchTest& t) { t.Serve("/fred?id=DGS10", {Ok("<!DOCTYPE html>\n<html><body>Error</body></html>\n")}); },
       {},
       kAnswer + "is not its table: its first line is \"<!DOCTYPE html>\"",
       {}},
      {"the table of another series",
       [](FetchTest& t) { t.Serve("/fred?id=DGS10", {Ok(FredCsv(3, 9, kDateAndDot))}); },
       {},
       kAnswer + "is not its table: its first line is \"DATE,DGS1\"",
       {}},
      {"a refused connection",
       [](FetchTest&) {
         std::string closed;
         {
           const LocalHttpServer gone([](const std::string&) { return HttpReply{}; });
           closed = gone.Url("/fred");
         }
         setenv("TERMFIT_FRED_URL", closed.c_str(), 1);
       },
       {},
       "cannot download \"FRED_URL?id=DGS1MO\": no connection can be made (refused or unreachable)",
       {}},
      {"a Treasury year that is no table",
       [](FetchTest& t) { t.Serve("/ust/2017.csv", {Ok("<html>\n")}); },
       {"--source", "treasury", "--from", "2017-01-01"},
       "the answer for 2017 from \"UST_URL/2017.csv\" is not a Treasury table: its first line is \"<html>\"",
       {}},
      {"a Treasury year with an unknown column",
       [](FetchTest& t) { t.Serve("/ust/2017.csv", {Ok("Date,10 Yr,Remark\n01/03/2017,2.45,x\n")}); },
       {"--source", "treasury", "--from", "2017-01-01"},
       "the tables from \"UST_URL\" cannot be imported: \"2017.csv\", line 1: unknown column \"Remark\"",
       {}},
      {"a Treasury year not found",
       [](FetchTest& t) {
         t.Serve("/ust/2017.csv", {{404, "", {}, {}}});
       },
       {"--source", "treasury", "--from", "2017-01-01"},
       "cannot download \"UST_URL/2017.csv\": the server answered 404 (not found)",
       {}},
  };
  return faults;
}

// `message` with FRED_URL and UST_URL written as the environment has them.
std::string WithAddresses(const std::string& message) {
  return Replaced(Replaced(message, "FRED_URL", std::getenv("TERMFIT_FRED_URL")), "UST_URL",
                  std::getenv("TERMFIT_TREASURY_URL"));
}

// The lines that say each wait of `fault` before its message.
std::string WaitNotes(const Fault& fault) {
  const std::size_t reasonAt = fault.message.find("\": ") + 3;
  const std::string reason = fault.message.substr(reasonAt, fault.message.rfind(" (") - reasonAt);
  const bool asked = std::string(fault.what).find("Retry-After") != std::string::npos;
  std::string notes;
  for (std::size_t i = 0; i < fault.waits.size(); ++i) {
    std::string seconds = std::to_string(fault.waits[i].count() / 1000);
    if (fault.waits[i].count() % 1000 != 0) seconds = "0." + std::to_string(fault.waits[i].count() / 100);
    notes += "termfit fetch: DGS10: " + reason + "; waiting " + seconds + " s " +
             (asked ? "(the server asked)" : "before try " + std::to_string(i + 2) + " of 3") + "\n";
  }
  return notes;
}

TEST_F(FetchTest, EveryFaultSaysWhatAndLeavesTheOutputAsItWas) {
  // A term data file of its own, which a fault must leave as it is.
  const std::string existing = TermFile({line20011109});
  for (const Fault& fault : Faults()) {
    for (const bool exists : {false, true}) {
      SCOPED_TRACE(std::string(fault.what) + (exists ? ", over an existing file" : ", without a file"));
      setenv("TERMFIT_FRED_URL", server.Url("/fred").c_str(), 1);
      SetDownloadLimitsForTests(TestLimits());
      ServeFred(kDays.size());
      fault.serve(*this);
      fs::remove(dir.Path() / "t.txt");
      if (exists) dir.Write("t.txt", existing);
      const std::size_t waited = Waits().size();

      std::vector<std::string> args = {"--out", "t.txt"};
      args.insert(args.end(), fault.args.begin(), fault.args.end());
      const CommandOutcome outcome = Fetch(args);
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.err, WaitNotes(fault) + "termfit fetch: " + WithAddresses(fault.message) + "\n");
      EXPECT_EQ(outcome.out, "");
      if (exists) {
        EXPECT_EQ(ReadFile(dir.Path() / "t.txt"), existing);
      } else {
        EXPECT_FALSE(fs::exists(dir.Path() / "t.txt"));
      }
      EXPECT_EQ(DirectoryNames(dir.Path()), exists ? std::vector<std::string>{"t.txt"} : std::vector<std::string>{});
      const std::vector<milliseconds> waits = Waits();
      EXPECT_EQ(std::vector<milliseconds>(waits.begin() + static_cast<std::ptrdiff_t>(waited), waits.end()),
                fault.waits);
    }
  }
}

// Answers that fail at first and then come right, and a redirect: the
// file is the one of a fetch without them.
TEST_F(FetchTest, RetriesAndRedirectsEndInTheSameFile) {
  using Shape = HttpReply::Shape;
  ServeFred(kDays.size());
  ASSERT_EQ(Fetch({"--out", "plain.txt"}).status, 0);
  const HttpReply good = Ok(FredCsv(8, kDays.size(), kDateAndDot));
  struct Case {
    const char* what;
    std::vector<HttpReply> replies;
    std::vector<milliseconds> waits;
  };
  const Case cases[] = {
      {"a server error, then the table", {{500, "", {}, {}}, good}, {milliseconds(100)}},
      {"two errors, then the table",
       {{502, "", {}, {}}, {503, "", {}, {}}, good},
       {milliseconds(100), milliseconds(200)}},
      {"too many requests for a second, then the table",
       {{429, "", {"Retry-After: 1"}, {}}, good},
       {milliseconds(1000)}},
      {"a truncated body, then the table", {{200, good.body, {}, Shape::truncated}, good}, {milliseconds(100)}},
      {"a dropped connection, then the table", {{200, "", {}, Shape::drop}, good}, {milliseconds(100)}},
      {"a redirect to a mirror", {{302, "", {"Location: /mirror/DGS10.csv"}, {}}}, {}},
  };
  Serve("/mirror/DGS10.csv", {good});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Serve("/fred?id=DGS10", c.replies);
    const std::size_t waited = Waits().size();
    const CommandOutcome outcome = Fetch({"--out", "t.txt", "--force"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Each wait is said, whether standard error is a terminal or not.
    EXPECT_EQ(static_cast<std::size_t>(std::count(outcome.err.begin(), outcome.err.end(), '\n')), c.waits.size());
    for (std::size_t at = 0; at < outcome.err.size(); at = outcome.err.find('\n', at) + 1)
      EXPECT_EQ(outcome.err.substr(at, 22), "termfit fetch: DGS10: ");
    EXPECT_EQ(ReadFile(dir.Path() / "t.txt"), ReadFile(dir.Path() / "plain.txt"));
    const std::vector<milliseconds> waits = Waits();
    EXPECT_EQ(std::vector<milliseconds>(waits.begin() + static_cast<std::ptrdiff_t>(waited), waits.end()), c.waits);
  }
}

// An existing file or a source that fetch cannot bring together as a user
// would expect: refused before anything is written, the file left as it is.
TEST_F(FetchTest, WhatCannotBeReadBackOrMixesSourcesIsRefused) {
  struct Case {
    const char* what;
    std::function<void(FetchTest&)> prepare;  // after ServeFred(kDays.size()), with no t.txt
    std::vector<std::string> args;            // after --out t.txt
    std::string message;                      // after "termfit fetch: "
    bool forceBuilds;                         // --force builds the file anew from the source
  };
  const auto fetchedFred = [](FetchTest& t) {
    t.ServeFred(6);
    ASSERT_EQ(Fetch({"--out", "t.txt"}).status, 0);
    t.ServeFred(kDays.size());
  };
  const auto fetchedTreasury = [](FetchTest& t) {
    for (const int year : {2016, 2017, 2018}) t.Serve("/ust/" + std::to_string(year) + ".csv", {Ok(TreasuryCsv(year))});
    ASSERT_EQ(Fetch({"--out", "t.txt", "--source", "treasury", "--from", "2016-01-01"}).status, 0);
  };
  // The year 2018 as the Treasury might send it without its 10- and 30-year terms.
  const std::string without10And30 =
      "Date,1 Mo,3 Mo,6 Mo,1 Yr,2 Yr,3 Yr,5 Yr,7 Yr,20 Yr\n12/17/2018,2.3,2.4,2.5,2.6,2.7,2.7,2.7,2.8,3.0\n";
  const Case cases[] = {
      {"a file cut short in its last line",
       [&](FetchTest& t) {
         fetchedFred(t);
         const std::string text = ReadFile(t.dir.Path() / "t.txt");
         t.dir.Write("t.txt", text.substr(0, text.size() - 20));
       },
       {},
       "\"t.txt\" is damaged: its last line, line 47, has no line end, as if the file were cut short; give --force to "
       "build it anew",
       true},
      {"a last line with too few columns",
       [](FetchTest& t) {
         t.dir.Write("t.txt", TermFile({line20011109, "200111.13   ND 3.24 3.32"}));
       },
       {},
       "\"t.txt\" is damaged: its last line, line 43, has 3 of the 12 columns, as if the file were cut short; give "
       "--force to build it anew",
       true},
      {"a file the caller may not write",
       [&](FetchTest& t) {
         fetchedFred(t);
         fs::permissions(t.dir.Path() / "t.txt",
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       {},
       "\"t.txt\" is read-only; give --force to replace it",
       true},
      {"a FRED file updated from the Treasury",
       fetchedFred,
       {"--source", "treasury"},
       "\"t.txt\" holds the yields of fred, not of treasury; give --force to build it anew from treasury",
       false},
      {"a Treasury file updated from FRED",
       fetchedTreasury,
       {},
       "\"t.txt\" holds the yields of treasury, not of fred; give --force to build it anew from fred",
       true},
      {"a source without any value",
       [](FetchTest& t) {
         for (const std::string& series : kSeries)
           t.Serve("/fred?id=" + series, {Ok("DATE," + series + "\n2024-03-01,\n2024-03-04,.\n")});
       },
       {},
       "the source gave no value",
       false},
      {"a Treasury year without terms that every year has",
       [&](FetchTest& t) { t.Serve("/ust/2018.csv", {Ok(without10And30)}); },
       {"--source", "treasury", "--from", "2018-01-01"},
       "the answer for 2018 from \"UST_URL/2018.csv\" has no column for the term \"10 Yr\", which the file or every "
       "year's table has",
       false},
      {"a Treasury year without terms that the file has",
       [&](FetchTest& t) {
         fetchedTreasury(t);
         t.Serve("/ust/2018.csv", {Ok(without10And30)});
       },
       {"--source", "treasury"},
       "the answer for 2018 from \"UST_URL/2018.csv\" has no column for the terms \"10 Yr\", \"30 Yr\", which the "
       "file or every year's table has",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir.Path() / "t.txt");
    ServeFred(kDays.size());
    c.prepare(*this);
    const bool existed = fs::exists(dir.Path() / "t.txt");
    const std::string before = existed ? ReadFile(dir.Path() / "t.txt") : "";
    std::vector<std::string> args = {"--out", "t.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandOutcome outcome = Fetch(args);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "termfit fetch: " + WithAddresses(c.message) + "\n");
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(fs::exists(dir.Path() / "t.txt"), existed);
    if (existed) {
      EXPECT_EQ(ReadFile(dir.Path() / "t.txt"), before);
    }
    // --force builds the file anew from what the source gives.
    args.push_back("--force");
    if (c.forceBuilds) {
      const CommandOutcome rebuilt = Fetch(args);
      EXPECT_EQ(rebuilt.status, 0) << rebuilt.err;
      EXPECT_EQ(rebuilt.out, "wrote 9 dates (2024-02-29 to 2024-03-12) to \"t.txt\"\n");
    }
  }
}

// What a fresh fetch writes its own update reads back, and an update writes
// what a fresh fetch of the same days writes, in the file's own line ends.
TEST_F(FetchTest, AFetchedFileIsReadBackByItsUpdate) {
  // Days beyond the calendar's years are left out, with a note.
  for (std::size_t s = 0; s < kSeries.size(); ++s)
    Serve("/fred?id=" + kSeries[s], {Ok(FredCsv(s, kDays.size(), kDateAndDot) +
                                        (kSeries[s] == "DGS10" ? "1850-01-02,4.1\n9999-12-31,2\n" : ""))});
  const CommandOutcome far = Fetch({"--out", "far.txt"});
  ASSERT_EQ(far.status, 0) << far.err;
  EXPECT_EQ(far.err,
            "termfit fetch: 2 dates at the source lie outside 1962 to 2061, which neither the window nor termfit "
            "reaches; they are left out\n");
  EXPECT_EQ(far.out, "wrote 9 dates (2024-02-29 to 2024-03-12) to \"far.txt\"\n");
  ServeFred(kDays.size());
  ASSERT_EQ(Fetch({"--out", "whole.txt"}).status, 0);
  EXPECT_EQ(ReadFile(dir.Path() / "far.txt"), ReadFile(dir.Path() / "whole.txt"));
  const CommandOutcome again = Fetch({"--out", "far.txt"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "\"far.txt\" is up to date: the source has no date after 2024-03-12\n");

  // A file of LF line ends gains LF lines, and the header of the whole span.
  ServeFred(6);
  ASSERT_EQ(Fetch({"--out", "lf.txt"}).status, 0);
  dir.Write("lf.txt", Replaced(ReadFile(dir.Path() / "lf.txt"), "\r\n", "\n"));
  ServeFred(kDays.size());
  const CommandOutcome update = Fetch({"--out", "lf.txt"});
  ASSERT_EQ(update.status, 0) << update.err;
  EXPECT_EQ(ReadFile(dir.Path() / "lf.txt"), Replaced(ReadFile(dir.Path() / "whole.txt"), "\r\n", "\n"));

  // A mirror's address may end in slashes.
  setenv("TERMFIT_FRED_URL", server.Url("/fred/").c_str(), 1);
  const CommandOutcome slashed = Fetch({"--out", "slashed.txt"});
  ASSERT_EQ(slashed.status, 0) << slashed.err;
  EXPECT_EQ(ReadFile(dir.Path() / "slashed.txt"), ReadFile(dir.Path() / "whole.txt"));
  setenv("TERMFIT_TREASURY_URL", server.Url("/ust//").c_str(), 1);
  Serve("/ust/2018.csv", {Ok(TreasuryCsv(2018))});
  EXPECT_EQ(Fetch({"--out", "ust.txt", "--source", "treasury", "--from", "2018-01-01"}).status, 0);
  EXPECT_EQ(Targets().back(), "/ust/" + std::to_string(ThisYear()) + ".csv");
}

// A file made from the tables of both sources names both in its header,
// and either brings it up to date.
TEST_F(FetchTest, AFileOfBothSourcesIsUpdatedFromEither) {
  ServeFred(6);
  ASSERT_EQ(ImportFredFiles("fred.txt").status, 0);  // writes the series' files
  dir.Write("2016.csv", TreasuryCsv(2016));
  std::vector<std::string> args = {"--out", "both.txt", "2016.csv"};
  for (const std::string& series : kSeries) args.push_back(series + ".csv");
  ASSERT_EQ(Import(args).status, 0);
  EXPECT_NE(ReadFile(dir.Path() / "both.txt").find("\r\nSources: release H.15"), std::string::npos);
  ServeFred(kDays.size());
  const CommandOutcome fromFred = Fetch({"--out", "both.txt"});
  ASSERT_EQ(fromFred.status, 0) << fromFred.err;
  EXPECT_EQ(fromFred.out, "added 3 dates (2024-03-08 to 2024-03-12) to \"both.txt\"\n");
  Serve("/ust/2024.csv", {Ok("Date,1 Mo,3 Mo,6 Mo,1 Yr,2 Yr,3 Yr,5 Yr,7 Yr,10 Yr,20 Yr,30 Yr\n"
                             "03/13/2024,5.5,5.4,5.3,5.0,4.6,4.4,4.2,4.2,4.2,4.5,4.4\n")});
  const CommandOutcome fromTreasury = Fetch({"--out", "both.txt", "--source", "treasury"});
  ASSERT_EQ(fromTreasury.status, 0) << fromTreasury.err;
  EXPECT_EQ(fromTreasury.out, "added 1 date (2024-03-13 to 2024-03-13) to \"both.txt\"\n");
}

TEST_F(FetchTest, AFileThatIsNoTermDataIsReplacedOnlyWithForce) {
  ServeFred(kDays.size());
  struct Case {
    const char* what;
    std::string content;
    std::string why;
  };
  const Case cases[] = {
      {"a text", "notes\n", "no data line after its 41 header lines"},
      {"a line without a key", TermFile({line20011109, "not a day"}), "line 43 has no date key"},
      {"a day twice", TermFile({line20011109, line20011109}), "line 43 repeats 2001-11-09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("t.txt", c.content);
    const std::size_t asked = server.Requests().size();
    const CommandOutcome refused = Fetch({"--out", "t.txt"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "termfit fetch: \"t.txt\" is not a term data file (" + c.why + "); give --force to build it anew\n");
    EXPECT_EQ(ReadFile(dir.Path() / "t.txt"), c.content);
    EXPECT_EQ(server.Requests().size(), asked) << "refused before any download";
    ASSERT_EQ(Fetch({"--out", "t.txt", "--force"}).status, 0);
    EXPECT_EQ(Lines(ReadFile(dir.Path() / "t.txt")).size(), headerLines + kDays.size());
  }
}

TEST_F(FetchTest, StandardOutputTakesTheFileAndTheSummaryGoesToErr) {
  ServeFred(kDays.size());
  ASSERT_EQ(Fetch({"--out", "t.txt"}).status, 0);
  const CommandOutcome outcome = Fetch({"--out", "-"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, ReadFile(dir.Path() / "t.txt"));
  EXPECT_EQ(outcome.err, "wrote 9 dates (2024-02-29 to 2024-03-12) to \"-\"\n");
}

TEST_F(FetchTest, ATerminalSeesTheProgressOfEachTable) {
  ServeFred(kDays.size());
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(fetchCommand.Run({"--out", "t.txt"}, {0, out, err, true}), 0) << err.str();
  const std::string progress = err.str();
  for (std::size_t s = 0; s < kSeries.size(); ++s) {
    const std::string line = "\rtermfit fetch: " + kSeries[s] + ", " +
                             std::to_string(FredCsv(s, kDays.size(), kDateAndDot).size()) + " bytes";
    EXPECT_NE(progress.find(line), std::string::npos) << kSeries[s];
  }
  EXPECT_TRUE(progress.ends_with("\r")) << "the line is cleared at the end";
  EXPECT_EQ(out.str(), "wrote 9 dates (2024-02-29 to 2024-03-12) to \"t.txt\"\n");
}

TEST_F(FetchTest, BadArgumentsGiveTheUsage) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"--out", "t.txt", "--source", "ecb"}, {"--out", "t.txt", "--from", "2024-02-30"}, {"--force"}}) {
    const CommandOutcome outcome = Fetch(args);
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_NE(outcome.err.find("usage: termfit fetch --out FILE"), std::string::npos) << outcome.err;
  }
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(Fetch({"--out", "t.txt", "--source", "ecb"}).err.substr(0, 58),
            "termfit fetch: --source: \"ecb\" is not fred or treasury\nusa");
}

}  // namespace
