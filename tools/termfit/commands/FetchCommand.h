#pragma once
// termfit fetch: downloads the daily Treasury yields from one of the
// sources (sources/DataSource.h: FRED, the Treasury) and writes them as a
// term data file exactly as `termfit import` writes the same tables, or
// brings an existing one up to date (sources/Fetch.h).
#include "CommandLine.h"

// `termfit fetch`: its run with the arguments after the word "fetch". All tables
// are downloaded first, then made into the file by FetchTermData, then the file is written whole or not at all. Without
// --force an existing term data file is brought up to date as FetchTermData (sources/Fetch.h) says: the days after
// its last day are appended, every day's line already there stays byte for byte, and each day that the source now
// gives otherwise is named on `err` and left as it is; with --force, or when the file does not exist, it is written
// whole. Each wait before a download is tried again is said on `err` at once. A summary line goes to `out` (to `err`
// when the file goes to `out`), notes and the progress line (on a terminal) to `err`; exitOk when the file is written
// or already up to date. A failed download, a table that cannot be read, an existing file that is not a term data file:
// "termfit fetch: <message>" on `err`, the file as it was, exitFailure. Bad arguments: exitUsage. The sources read the
// environment: TERMFIT_FRED_URL and TERMFIT_TREASURY_URL replace their base addresses, FRED_API_KEY has FRED's web
// service used with that key, which no message shows.
extern const Command& fetchCommand;
