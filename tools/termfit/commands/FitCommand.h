#pragma once
// `termfit fit`: Best Fit for many days, as CSV.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"

// The header line of the CSV of `termfit fit` with the lifetime kinds; one
// row per day and kind follows it, such as
// "2001-11-09,single,26,0.26...,0.16...,10,0,31.4...,61.0...". (The CSV of
// a curve model has CurveCsvHeader, Models.h.)
inline constexpr std::string_view fitCsvHeader =
    "date,kind,mtbf_percent,tau,objective,points,at_bound,rmse_bp,max_abs_bp";

// The declaration of `termfit fit`.
extern const CommandSpec fitCommand;

// Runs `termfit fit` with `args` (the words after "fit"): the CSV, header
// and rows, on `out` or in the file of --out (written whole, and only when
// a row was fitted), faults of single days and usage errors on `err`.
// Returns 0 when at least one row was written, 1 when none, 2 for bad
// arguments.
int RunFit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The same on `streams`, as the dispatcher runs it.
int RunFit(const std::vector<std::string>& args, const CommandStreams& streams);
