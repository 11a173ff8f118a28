// The data set of a date: loading the row of the date, its console listing,
// scaling into the unit square, and stepping a date by days.
#include "dataset/DataSet.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/Console.h"
#include "platform/Errors.h"
#include "platform/Float.h"
#include "platform/Quoted.h"
#include "termdata/TermDataLayout.h"

namespace {

// The date routines. Calendar has no fields and its answers depend only on
// their arguments, so this object answers exactly as the window's does.
const Calendar dates{};

// ScaleDataSet of the raw points `raw` of `key`, unless there are none.
DataPoints ScaledUnlessEmpty(DataPoints raw, std::string_view key, const std::string& path) {
  if (raw.empty()) return raw;
  return ScaleDataSet(std::move(raw), key, path);
}

// `value` in fixed-point notation with `decimals` decimals (and no point for
// none), right-aligned in a field of 5 characters, wider when it needs more.
// The decimal mark is always ".": the printf family would follow the
// locale that Qt takes from the environment and write "1,83" for a German
// user.
std::string FixedField(double value, int decimals) {
  // Room for the widest double in fixed notation: a sign, 309 digits, the
  // point and the decimals.
  std::array<char, 320> buffer;
  const std::to_chars_result result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
  std::string text(buffer.data(), result.ptr);
  constexpr std::size_t width = 5;
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

std::int32_t LastDayOf(const std::string& path) {
  // Keys that are days have nine characters and compare as texts as their
  // days do, so only a key above the latest so far can be a later day, and
  // only that is looked at.
  std::array<char, keyLength> latest{};  // below every key that is a day
  std::int32_t lastDay = noFileDay;
  try {
    ForEachDataKey(path, [&](std::string_view key) {
      if (key.size() != keyLength || std::memcmp(key.data(), latest.data(), keyLength) <= 0) return;
      if (const std::optional<std::int32_t> day = dates.DayNumberOfKey(key)) {
        std::memcpy(latest.data(), key.data(), keyLength);
        lastDay = *day;
      }
    });
  } catch (const IoError&) {
    return noFileDay;
  }
  return lastDay;
}

DataPoints LoadForKey(const std::string& key, const std::string& path) {
  WriteConsoleLine(key);
  return LoadPoints(key, path);
}

std::string ListingLine(double term, double rate) { return FixedField(term, 0) + FixedField(rate, 2); }

DataPoints ScaleDataSet(DataPoints raw, std::string_view key, const std::string& path) {
  PointBounds bounds = BoundsOf(raw);
  bounds.minX = 0;
  bounds.maxX = 360;
  const double termRange = bounds.maxX - bounds.minX;
  const double rateRange = bounds.maxY - bounds.minY;
  WriteConsoleLine(" Term Rate");
  // The listing is formatted only when the console is read.
  const bool listed = ConsoleIsRead();
  for (std::size_t i = 1; i < raw.size(); ++i) {
    DataPoint& p = raw[i];
    if (!p.valid) continue;
    if (listed) WriteConsoleLine(ListingLine(p.x, p.y));
    p.x = (p.x - bounds.minX) / termRange;
    // A finite quotient is what CheckedDivide gives; only a fault needs the
    // message, made then.
    const double scaled = (p.y - bounds.minY) / rateRange;
    p.y = std::isfinite(scaled) ? scaled
                                : CheckedDivide(p.y - bounds.minY, rateRange,
                                                "scaling the rates of " + std::string(key) + " in " + QuotedName(path) +
                                                    ", whose valid rates are all equal");
  }
  return raw;
}

DataPoints ReadDataSetOfKey(const std::string& key, const std::string& path) {
  return ScaledUnlessEmpty(LoadForKey(key, path), key, path);
}

std::string NoDataLineText(const std::string& path) {
  return QuotedName(path) + " holds no data line (no line after its " + std::to_string(headerLines) +
         " header lines begins with the key YYYYMM.DD of a day)";
}

std::string NoDataLineReason(const std::string& path) {
  bool anyDay = false;
  std::size_t char26Line = 0;
  try {
    char26Line = ForEachDataKey(path, [&](std::string_view key) {
      if (!anyDay && dates.DayNumberOfKey(key)) anyDay = true;
    });
  } catch (const IoError&) {
    return "";
  }
  if (anyDay) return "";
  if (char26Line != 0)
    return QuotedName(path) + ": the data ends at a character 26 in line " + std::to_string(char26Line) +
           ", before any data line";
  return NoDataLineText(path);
}

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  const auto nanoseconds = [](const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
  return FileStamp{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                   static_cast<std::uint64_t>(status.st_size), nanoseconds(status.st_mtim),
                   nanoseconds(status.st_ctim)};
}

bool DateAccepted(const DateTexts& texts, const FileLastDay& fileLastDay) {
  const std::string_view refusal = dates.Refusal(texts, fileLastDay);
  if (!refusal.empty()) WriteConsoleLine(refusal);
  return refusal.empty();
}

DayData ReadDayData(const DateTexts& texts, const FileLastDay& fileLastDay, const std::string& path, bool noDataLine) {
  if (!DateAccepted(texts, fileLastDay)) return {};
  const Date date = DateOfNumbers(dates.ToNumbers(texts, fileLastDay));
  const std::string key = KeyText(date);
  DayData data;
  data.raw = noDataLine ? LoadForLookup(DataLineLookup{}, key, path) : LoadForKey(key, path);
  data.points = ScaledUnlessEmpty(data.raw, key, path);
  if (!data.points.empty()) data.day = IsoText(date);
  return data;
}

DataPoints ReadDataSet(const DateTexts& texts, const FileLastDay& fileLastDay, const std::string& path) {
  return ReadDayData(texts, fileLastDay, path).points;
}

DataPoints ReadDataSet(const DateTexts& texts, const std::string& path) {
  return ReadDataSet(texts, FileLastDay([&] { return LastDayOf(path); }), path);
}

DataPoints LoadForLookup(const DataLineLookup& found, const std::string& key, const std::string& path) {
  WriteConsoleLine(key);
  return PointsOfLookup(found, key, path);
}

DataPoints LoadForLine(std::string_view line, const std::string& key, const std::string& path) {
  WriteConsoleLine(key);
  return PointsOfLine(line, key, path);
}

std::optional<DateTexts> SteppedDate(const DateTexts& texts, int days, const FileLastDay& fileLastDay) {
  if (!DateAccepted(texts, fileLastDay)) return std::nullopt;
  const std::int32_t day = dates.DayNumber(dates.ToNumbers(texts, fileLastDay));
  if (day < 1) return std::nullopt;
  // Added in 64 bits and held within the int range: day numbers of huge
  // years lie near the top of it.
  const std::int64_t next = std::clamp<std::int64_t>(std::int64_t{day} + days, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max());
  return dates.ToTexts(dates.FromDayNumber(static_cast<std::int32_t>(next)));
}
