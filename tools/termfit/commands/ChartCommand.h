#pragma once
// `termfit chart`: a column of the CSV of `termfit fit` (by default the
// fitted MTBF), or rates and spreads of the term data file, day by day,
// drawn as a chart of lines over time.
#include "CommandLine.h"

// `termfit chart`: its run with the words after "chart"
//
// reads the CSV of `termfit fit` from FITS.csv, or from standard input (the
// descriptor `in`) when no file or "-" is given, line by line as the data
// file is read: FITS.csv must be a regular file or a pipe without a name
// (such as <(termfit fit ...)); a FIFO, a device or a folder is refused
// without waiting, and a line longer than 1 MiB ends the reading. Its header
// names the columns (FitsTableReader): the column of --column (mtbf_percent
// by default) is drawn, one line per lifetime kind chosen by --kinds (in the
// order of the " LifeTimes " group) and per curve model present, joining
// its days in date order (a day alone between gaps is a dot), a ring round
// every fit whose search ended at a bound. With --terms or --spread the
// rates of those terms, or the spreads between two terms, of each day of
// the data file (--data) are drawn instead, a day without a rate a gap, with
// a line at zero for spreads. --from and --to bound the span; --every, or a
// span of more than automaticPeriodSpan days on its own (AutomaticPeriod),
// draws the mean of each period with its range as a band, named in the
// title. The chart is laid out for --size by LayOutChart (ChartPicture.h)
// with a time axis and written in the format of the suffix of --out (svg,
// pdf or a raster format; EncodeChart), replaced only with --force; a PNG
// carries the title, the source and "termfit" in its text chunks Title,
// Source and Software.
//
// Input other than that CSV is refused, naming the line: another header, a
// row without the header's count of fields, a malformed field. Returns 0
// when the file was written, 1 when the input is refused, holds nothing to
// draw or the output cannot be written (or exists), 2 for bad arguments.
extern const Command& chartCommand;
