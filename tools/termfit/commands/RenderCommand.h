#pragma once
// `termfit render`: the plot image of one day as an image file.
#include "CommandLine.h"

// `termfit render`: its run with the words after "render" draws the
// plot as the window shows it after "Read Data : " for the date, kind and
// MTBF given (after "Best Fit" with --fit, shaded with --bleeding) and saves
// it in the image format of the suffix of --out, replacing the file whole
// (only with --force when it exists) or leaving it as it was; a PNG carries
// text chunks with the date, the kind, the MTBF, tau and the objective when
// fitted, and the data file. Starts Qt on its offscreen platform when no Qt
// application runs yet, so it needs no display. Returns 0 when the file was
// written, 1 when the day has no data, the output exists or a fault ends
// the drawing, 2 for bad arguments.
extern const Command& renderCommand;
