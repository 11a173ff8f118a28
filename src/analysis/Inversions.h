#pragma once
// The episodes in which a spread between two terms stays below zero (an
// inverted curve), from the spread of each day with both quotes. No Qt.
#include <span>
#include <vector>

// The spread of one day: its day number (days since 1970-01-01) and the
// long term's yield less the short term's, in percentage points; NaN when
// the day lacks either quote.
struct SpreadDay {
  int day = 0;
  double spread = 0.0;
};

// One episode of inversion: a run of inverted days (spread below 0), or
// several such runs joined across short stretches of days at 0 or above.
struct InversionEpisode {
  int start = 0;         // the first inverted day (day number)
  int end = 0;           // the last inverted day
  int days = 0;          // the days with a spread from start to end, both included
  int invertedDays = 0;  // how many of them are inverted
  double minSpread = 0;  // the lowest spread of the episode
  int minDay = 0;        // the first day that reached it
  friend bool operator==(const InversionEpisode&, const InversionEpisode&) = default;
};

// The episodes of `days`, given in date order: the runs of days whose spread
// is below 0, two runs joined into one when fewer than `gap` days with a
// spread of 0 or above lie between them (a gap of 0 joins nothing). Days
// without a spread (NaN) are passed over: they neither join nor part runs.
// In date order; none when no day is inverted.
std::vector<InversionEpisode> InversionEpisodes(std::span<const SpreadDay> days, int gap);
