#include "dataset/DataSet.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "app/AppState.h"
#include "platform/Console.h"
#include "platform/Float.h"

namespace {

const Datering& Dates() { return *AppState.dates; }

std::string KeyOf(const DateTexts& texts) { return Dates().KeyText(Dates().ToNumbers(texts)); }

}  // namespace

punten LoadForDate(const DateTexts& texts, const std::string& path) {
  const std::string key = KeyOf(texts);
  WriteConsoleLine(key);
  return LoadPoints(key, path);
}

std::string ListingLine(double term, double rate) {
  const int size = std::snprintf(nullptr, 0, "%5.0f%5.2f", term, rate);
  std::string line(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(line.data(), line.size(), "%5.0f%5.2f", term, rate);
  line.resize(static_cast<std::size_t>(size));
  return line;
}

punten ScaleDataSet(punten raw, std::string_view key, const std::string& path) {
  PointBounds bounds = BoundsOf(raw);
  bounds.minX = 0;
  bounds.maxX = 360;
  const double termRange = bounds.maxX - bounds.minX;
  const double rateRange = bounds.maxY - bounds.minY;
  const std::string context =
      "scaling the rates of " + std::string(key) + " in \"" + path + "\", whose valid rates are all equal";
  WriteConsoleLine(" Term Rate");
  for (std::size_t i = 1; i < raw.size(); ++i) {
    punt& p = raw[i];
    if (!p.valid) continue;
    WriteConsoleLine(ListingLine(p.x, p.y));
    p.x = (p.x - bounds.minX) / termRange;
    p.y = CheckedDivide(p.y - bounds.minY, rateRange, context);
  }
  return raw;
}

punten ReadDataSet(const DateTexts& texts, const std::string& path) {
  if (!Dates().IsValid(texts)) return {};
  punten raw = LoadForDate(texts, path);
  if (raw.empty()) return raw;
  return ScaleDataSet(std::move(raw), KeyOf(texts), path);
}

punten ReadDataSetOfLine(std::string_view line, const std::string& key, const std::string& path) {
  WriteConsoleLine(key);
  punten raw = PointsOfLine(line, key, path);
  if (raw.empty()) return raw;
  return ScaleDataSet(std::move(raw), key, path);
}

std::optional<DateTexts> SteppedDate(const DateTexts& texts, int days) {
  if (!Dates().IsValid(texts)) return std::nullopt;
  const std::int32_t day = Dates().DayNumber(Dates().ToNumbers(texts));
  if (day < 1) return std::nullopt;
  // Added in 64 bits and held within the int range: day numbers of huge
  // years lie near the top of it.
  const std::int64_t next = std::clamp<std::int64_t>(std::int64_t{day} + days, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max());
  return Dates().ToTexts(Dates().FromDayNumber(static_cast<std::int32_t>(next)));
}
