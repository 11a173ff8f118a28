#pragma once
// `termfit fit`: Best Fit for many days, as CSV.
#include <string_view>

#include "CommandLine.h"

// The header line of the CSV of `termfit fit` with the lifetime kinds; one
// row per day and kind follows it, such as
// "2001-11-09,single,26,0.26...,0.16...,10,0,31.4...,61.0...". (The CSV of
// a curve model has CurveCsvHeader, Models.h.)
inline constexpr std::string_view fitCsvHeader =
    "date,kind,mtbf_percent,tau,objective,points,at_bound,rmse_bp,max_abs_bp";

// `termfit fit`: its run with the words after "fit" writes the CSV, header
// and rows, on `out` or in the file of --out (written whole, and only when
// a row was fitted), faults of single days and usage errors on `err`;
// exit status 0 when at least one row was written, 1 when none, 2 for bad
// arguments.
extern const Command& fitCommand;
