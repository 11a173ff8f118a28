#pragma once
// `termfit fit`: Best Fit for many days, as CSV.
#include <ostream>
#include <string>
#include <vector>

// Runs `termfit fit` with `args` (the words after "fit"): the CSV rows on
// `out`, faults of single days and usage errors on `err`. Returns 0 when at
// least one row was written, 1 when none, 2 for bad arguments.
int RunFit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
