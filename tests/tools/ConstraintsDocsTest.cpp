// The numbers of the curve fits' constraints where the man page and the
// README state them, against the constants they describe (Curves.h): each
// statement below, its numbers put in from the constants, must stand in
// the page. A constant changed without its documents fails here, naming
// the statement and the document; so does a document changed alone.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Models.h"
#include "TestSupport.h"
#include "curves/Curves.h"
#include "curves/ParCurves.h"
#include "platform/NumberText.h"

namespace {

// The numbers the statements name, each as the documents write it.
const std::map<std::string, std::string>& Numbers() {
  static const std::map<std::string, std::string> numbers = {
      {"level", ShortestDigits(levelBand)},
      {"short", ShortestDigits(shortRateBand)},
      {"beta", ShortestDigits(betaCap)},
      {"forward", ShortestDigits(forwardBand)},
      {"longest", ShortestDigits(longestSeriesTerm)},
      {"held", ShortestDigits(heldDecay)},
      {"ratio", ShortestDigits(decayRatio)},
      {"lowest", ShortestDigits(decayLowest)},
      {"highest", ShortestDigits(decayHighest)},
      {"t2highest", ShortestDigits(decayRatio * decayHighest)},
      {"peak", ShortestDigits(humpPeak)},
      {"inflation", ShortestDigits(loadingInflationLimit)},
      {"degrees", std::to_string(LoadingAngleDegrees())},
      {"nsPoints", std::to_string(ParameterCount(CurveModel::NelsonSiegel))},
      {"svPoints", std::to_string(ParameterCount(CurveModel::Svensson) + 1)},
  };
  return numbers;
}

// `statement` with each {name} replaced by its number.
std::string WithNumbers(const std::string& statement) {
  std::string text = statement;
  for (const auto& [name, number] : Numbers())
    for (std::size_t at; (at = text.find("{" + name + "}")) != std::string::npos;)
      text.replace(at, name.size() + 2, number);
  return text;
}

// `text` with every run of blanks and line ends as one blank.
std::string OneLine(const std::string& text) { return std::regex_replace(text, std::regex(R"(\s+)"), " "); }

// The man page as running text: the words of its font macros (".B", ".IR"
// ...) kept, those that alternate fonts joined, other requests left out,
// "\-" as "-", "\(+-" as "±", "\(mi" as "−", and "\%" dropped.
std::string ManText() {
  std::string text;
  const std::regex fontMacro(R"(^\.(B|I|BR|IR|RB|RI|BI|IB) (.*)$)");
  std::istringstream page(ReadFile(TS_MAN_PAGE));
  for (std::string line; std::getline(page, line);) {
    std::smatch match;
    if (std::regex_match(line, match, fontMacro)) {
      const bool alternating = match[1].length() == 2;
      std::string words = std::regex_replace(match[2].str(), std::regex("\""), "");
      if (alternating) words = std::regex_replace(words, std::regex(" "), "");
      text += words + "\n";
    } else if (!line.starts_with(".")) {
      text += line + "\n";
    }
  }
  text = std::regex_replace(text, std::regex(R"(\\\(\+-)"), "±");
  text = std::regex_replace(text, std::regex(R"(\\\(mi)"), "−");
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  text = std::regex_replace(text, std::regex(R"(\\%)"), "");
  return OneLine(text);
}

struct Document {
  const char* name;
  std::string text;
  std::vector<std::string> statements;
};

TEST(ConstraintsDocs, StateTheNumbersOfTheConstants) {
  const Document documents[] = {
      {"termfit.1",
       ManText(),
       {
           "(b0 or b0 + b1 at an end of its band, a beta at ±{beta}, or t1 held on a day of {nsPoints} points)",
           "the level b0 lies within {level} percentage points of the yield of the day's longest term and the "
           "short rate b0 + b1 (the curve at term 0) within {short} of that of its shortest, neither below 0; "
           "|b1|, |b2| and |b3| are at most {beta};",
           "from 0 to {longest} years lies within the day's lowest yield − {forward} and highest + {forward} "
           "percentage points",
           "Svensson's t2 lies from {ratio} t1 to {t2highest}, the humps in order;",
           "the hump also peaks (at {peak} times t1) within the day's terms",
           "no loading comes nearer than about {degrees} degree to the span of the others (a variance inflation "
           "of at most {inflation}).",
           "on a day of {nsPoints} Nelson-Siegel holds t1 at {held} years",
           "on a day of fewer than {svPoints} points or where no second hump does better",
           "over t1 from {lowest} to {highest} years and t2 from {ratio} t1 to {t2highest}, the two kept that far "
           "apart",
           "years ({lowest} to {highest}) instead of searched",
           "({ratio} T to {t2highest}, or {lowest} to T/{ratio})",
           "the other betas within ±{beta} and the forward rates within {forward} points of the day's yields;",
           "The decay T of the loadings, {lowest} to {highest} years;",
       }},
      {"README.md",
       OneLine(ReadFile(TS_README)),
       {
           "the level b0 within {level} percentage points of the day's longest-term yield, and the instantaneous "
           "short rate b0 + b1 (the curve at term 0) within {short} of its shortest-term yield, neither below 0;",
           "|b1|, |b2| and |b3| at most {beta}, so that",
           "from 0 to {longest} years within the day's lowest yield − {forward} and "
           "highest + {forward} percentage points",
           "Svensson's humps in order, t2 from {ratio}·t1 to {t2highest} years;",
           "Nelson–Siegel's hump peaks (at {peak} × t1) within the day's terms",
           "(a variance inflation of at most {inflation})",
           "Nelson–Siegel holds t1 at {held} years",
           "where the day has fewer than {svPoints} quotes or where no second hump does better",
           "(t1 from {lowest} to {highest} years, t2 from {ratio}·t1 to {t2highest})",
           "(for t2 that includes {ratio}·t1 and {t2highest} years)",
           "or a beta at ±{beta}.",
       }},
  };
  for (const Document& document : documents) {
    SCOPED_TRACE(document.name);
    ASSERT_FALSE(document.text.empty());
    for (const std::string& statement : document.statements) {
      const std::string stated = WithNumbers(statement);
      EXPECT_NE(document.text.find(stated), std::string::npos) << document.name << " no longer says: " << stated;
    }
  }
}

}  // namespace
