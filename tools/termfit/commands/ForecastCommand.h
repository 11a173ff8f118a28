#pragma once
// `termfit forecast`: forecasts of the yields from fixed-decay
// Nelson-Siegel factors, each by its own autoregression, against the random
// walk, as CSV with a summary of their errors.
#include <ostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "analysis/FactorForecast.h"

// `termfit forecast`: its run with the words after "forecast" reads
// the yields of every term of every day of the data file (--data), the
// first line of a key counting as in the window, represents each calendar
// month by its last day with at least four quotes and its factors by
// FactorsOfDay at --tau (1.3684 years by default), exactly the fit of `fit
// --model nelson-siegel --tau T --constraints none`, and forecasts
// (ForecastsOf) from every origin whose day lies within --from and --to at
// each horizon of --horizons (1,6,12 months by default), the regressions
// over every earlier pair of months or, with --window MONTHS, over those
// whose later month is among the last MONTHS up to the origin. Writes
// origin,target,horizon,term,actual,forecast,random_walk to --out
// (standard output by default), yields with 17 significant digits, and
// with --summary FILE horizon,term,forecasts,rmse_bp,random_walk_rmse_bp,
// ratio; each file whole or not at all, replaced only with --force; that
// summary as a table on standard error. Returns 0 when the forecasts were
// written, 1 when no origin gives one or an output cannot be written, 2
// for bad arguments (a decay out of range, a horizon that is no whole
// number from 1 to 120 or named twice, a window under 36 months, a span
// whose end lies before its start).
extern const Command& forecastCommand;

// The yields of every day of the data file `path`, in date order, each with
// the terms it quotes (the 1-month one where the file has it): the rates of
// ReadRateDays at every term, as fit's curve models take them; `err` gets
// its lines. Throws IoError when the file cannot be read.
std::vector<DayYields> DayYieldsOfFile(const std::string& path, std::ostream& err);
