#pragma once
// The pieces of the Treasury's daily par yield curve tables, which the
// Treasury source (Treasury.cpp, one of DataSources) reads: the header's
// Date column and its terms ("1 Mo", "10 Yr"), fields in double quotes or
// not, dates MM/DD/YYYY and the texts of a missing value.
#include <optional>
#include <string_view>

#include "calendar/Date.h"
#include "sources/DataSource.h"

// True when the first field of a header line, quoted or not, is "Date": the
// header of a Treasury table.
bool IsTreasuryHeader(std::string_view firstField);

// The term that the column `name` (without quotes) stands for, in months:
// "1 Mo" 1, "6 Mo" 6, "1 Yr" 12, "30 Yr" 360 ("Month", "Months", "Year",
// "Years" are taken too); 0 for a term of no whole number of months ("6 Wk",
// "1.5 Mo"); nothing when `name` is not a term.
std::optional<int> TreasuryTermMonths(std::string_view name);

// The date `text` written MM/DD/YYYY, also without the leading zeros; nothing
// for any other text or a day the calendar does not have.
std::optional<Date> ParseTreasuryDate(std::string_view text);

// True when `value` (without quotes) stands for no quote: empty or "N/A".
bool IsTreasuryMissing(std::string_view value);
