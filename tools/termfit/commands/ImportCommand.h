#pragma once
// termfit import: builds a term data file from tables of the sources that
// the sources library reads (FRED's and the Treasury's, sources/Tables.h),
// combined by date.
#include "CommandLine.h"

// `termfit import`: its run with the arguments after the word "import" writes a
// one-line summary on `out` (on `err` when "--out -" sends the file itself
// to `out`) and gives exitOk when the file was written. A
// refused import (a bad source, an existing output without --force, an I/O
// error) writes "termfit import: <message>" on `err`, leaves the output as it
// was and gives exitFailure; bad arguments write the problem and the usage on
// `err` and give exitUsage. "--help" writes the usage on `out`.
extern const Command& importCommand;
