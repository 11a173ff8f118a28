#pragma once
// `termfit curves`: the yield curves of several days on one term axis.
#include "CommandLine.h"
#include "figures/CurvesFigure.h"  // mostCurveDays, the most days one picture shows

// `termfit curves`: its run with the words after "curves" reads each
// day's points through the window's data set routines (the raw rates of its
// valid points) and draws them on one plot: a term axis of 0 to 30 years at
// round years, a rate axis in percent that holds every day's points, with
// numbers and grid lines; each day's points in a colour and a marker of its
// own (SeriesColour, SeriesMarker), joined by lines in term order; a legend
// of the dates; a title naming the data file. At least one and at most
// mostCurveDays days, given by --date (repeated) and in the --dates-from
// FILE (one YYYY-MM-DD a line; blank lines and lines beginning with "#" are
// passed over). A day without data gets the line "termfit curves: <date>:
// <why>" on `err` and the others are drawn. Writes --out in the format of
// its suffix (svg, pdf or a raster format of Qt; a PNG carries Title,
// Dates, Data file and Software in its text chunks), replaced only with
// --force. Returns 0 when the file was written, 1 when no day has data or
// the output cannot be written (or exists), 2 for bad arguments (a bad date,
// a bad dates file, no day or more than mostCurveDays, a day named twice).
extern const Command& curvesCommand;
