#pragma once
// `termfit render`: the plot image of one day as a PNG file.
#include <ostream>
#include <string>
#include <vector>

// Runs `termfit render` with `args` (the words after "render"): draws the
// 393 x 505 plot as the window shows it after "Read Data : " for the date,
// kind and MTBF given (after "Best Fit" with --fit, shaded with --bleeding)
// and saves it as PNG, replacing the file whole or leaving it as it was.
// Starts Qt on its offscreen platform when no Qt
// application runs yet, so it needs no display. Returns 0 when the file was
// written, 1 when the day has no data or a fault ends the drawing, 2 for
// bad arguments.
int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
