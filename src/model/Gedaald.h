#pragma once
// Golden-section search for the minimum of a function of one variable.

// A plain function of one double, the function to minimise.
using Objective = double (*)(double);

// Searches [lower, upper] for a minimum of f and returns the midpoint of the
// final bracket. f is called first at the lower and then at the upper
// golden-section point of the bracket, then once per pass at the new interior
// point; on a tie (f1 >= f2) the search keeps the upper part. The passes stop
// once the bracket is no wider than tolerance, or when it can shrink no
// further in double precision (a tolerance of 0 or below). A bracket no wider
// than tolerance, or one with upper below lower, gives the midpoint after two
// calls. Anything f throws passes to the caller. No state: re-entrant.
double GoldenSection(Objective f, double lower, double upper, double tolerance);
