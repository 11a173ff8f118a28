// Fuzz target of the date routines: the input holds the three date texts
// (separated by line feeds) and a day number (its first four bytes), which
// also serves as the data file's last day. A valid date goes to its day
// number and back unchanged, its texts read back to the same numbers, its
// key back to its day number, a day number goes to its date and back, and a
// text that is no 32-bit integer is a ConversionError naming it.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "calendar/Calendar.h"
#include "platform/Console.h"
#include "platform/Errors.h"
#include "platform/Quoted.h"
#include "termdata/TermDataLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetConsoleStream(nullptr);
  const Calendar dates;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // A day number from the first four bytes.
  std::int32_t n = noFileDay;
  if (size >= 4) {
    std::memcpy(&n, data, sizeof n);
    const DateNumbers date = dates.FromDayNumber(n);
    if (n < 0) {
      Check(date == DateNumbers{0, 0, 0}, "no date before day 0");
    } else {
      Check(date[0] >= 0 && date[0] <= 99 && date[1] >= 1 && date[1] <= 12 && date[2] >= 1 &&
                date[2] <= monthDays[static_cast<std::size_t>(date[1] - 1)],
            "the date of a day number is a day of the calendar");
      Check(dates.DayNumber(date) == n % 36600, "day number round trip");
    }
  }

  DateTexts texts;
  std::size_t start = 0;
  for (std::string& text : texts) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    if (start <= input.size()) text = std::string(input.substr(start, end - start));
    start = end + 1;
  }
  bool valid = false;
  try {
    valid = dates.IsValid(texts, n);
  } catch (const ConversionError& e) {
    bool named = false;
    for (const std::string& text : texts) {
      named = named || std::string_view(e.what()).find(Quoted(text)) != std::string_view::npos;
    }
    Check(named, "the conversion error names the text");
    return 0;
  }
  if (!valid) return 0;
  const DateNumbers numbers = dates.ToNumbers(texts, n);
  const std::int32_t day = dates.DayNumber(numbers);
  if (numbers[0] <= 99) {
    Check(numbers[0] <= dates.FromDayNumber(SpanEnd(n))[0] || numbers[0] >= 62, "no year after the span's end");
    Check(dates.FromDayNumber(day) == numbers, "date round trip");
    Check(dates.ToNumbers(dates.ToTexts(numbers), n) == numbers, "texts round trip");
    const std::string key = dates.KeyText(numbers);
    Check(key.size() == keyLength && key[keyPointAt] == '.', "a key of nine characters");
    Check(dates.DayNumberOfKey(key) == day, "key round trip");
  }
  return 0;
}
