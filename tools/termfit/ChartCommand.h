#pragma once
// `termfit chart`: the MTBF that `termfit fit` found, day by day, drawn as a
// chart of lines over time.
#include <ostream>
#include <string>
#include <vector>

#include "CommandLine.h"

// The declaration of `termfit chart`.
extern const CommandSpec chartCommand;

// Runs `termfit chart` with `args` (the words after "chart"):
//
// Reads the CSV of `termfit fit` from FITS.csv, or from standard input (the
// descriptor `in`) when no file or "-" is given, line by line as the data
// file is read: FITS.csv must be a regular file or a pipe without a name
// (such as <(termfit fit ...)); a FIFO, a device or a folder is refused
// without waiting, and a line longer than 1 MiB ends the reading. It draws it antialiased with Qt's painter
// on the offscreen platform: one line per kind present (in the order of the
// " LifeTimes " group, joining its fits in date order; a kind with one fit is
// a dot), a ring round every fit whose search ended at a bound, a legend of
// the kinds drawn, a title naming the span, a time axis of years and a value
// axis of 0 to 100 %. The image is saved in the format of the suffix of
// --out, replaced only with --force; a PNG carries the title, the source
// and "termfit" in its text chunks Title, Source and Software.
//
// The layout, for a chart of W x H pixels (--size, 1200 x 600 by default):
// the plot area runs from x = 64 to x = W - 24 and from y = 64 to y = H - 40
// (in pixel coordinates, a pixel's centre at its index + 0.5). A fit of the
// day d with the percentage p stands at the centre of the pixel
//   x = 64 + round((d - first) / (last - first) * (W - 88)),
//   y = H - 40 - round(p / 100 * (H - 104)),
// first and last being the span's days (--from and --to, else the first and
// the last date read); a span of one day puts its fits at the middle.
//
// Input other than that CSV is refused, naming the line: another header, a
// row without its seven fields, a malformed field. Returns 0 when the file
// was written, 1 when the input is refused, holds no fit to draw or the
// output cannot be written (or exists), 2 for bad arguments.
int RunChart(const std::vector<std::string>& args, int in, std::ostream& out, std::ostream& err);

// RunChart reading standard input, for the dispatcher.
int RunChart(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
