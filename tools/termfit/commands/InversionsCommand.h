#pragma once
// `termfit inversions`: the episodes in which a spread of the term data
// file stays below zero, as CSV.
#include "CommandLine.h"

// The gap of --gap when it is not given, also the one chart's --inversions
// shades with: runs fewer than this many days at 0 or above apart are one
// episode.
inline constexpr int defaultInversionGap = 20;

// `termfit inversions`: its run with the words after "inversions"
// reads the rates of the two terms of --spread LONG-SHORT (120-3 by
// default) of each day of the data file (--data) within --from and --to,
// the first line of a key counting as in the window, and writes
// start,end,days,inverted_days,min_spread,min_date, one row per episode
// (InversionEpisodes with --gap), to --out (standard output by default),
// a file whole or not at all and replaced only with --force; dates ISO,
// min_spread in percentage points to the hundred-millionth. A line on standard
// error counts the episodes and the days read. Returns 0 when the CSV was
// written (also with no episode, its header alone), 1 when no day has both
// quotes or the output cannot be written, 2 for bad arguments (a term
// unknown, a spread of a term with itself or more than one, a span whose
// end lies before its start).
extern const Command& inversionsCommand;
