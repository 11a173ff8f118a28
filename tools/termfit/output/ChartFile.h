#pragma once
// The files of the commands that write charts (chart, curves): the format
// that the name of the output asks for, checked before anything is drawn,
// and the chart written there whole.
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ChartPicture.h"
#include "platform/Checked.h"
#include "platform/ImageSize.h"

// The format that the suffix of `file` names, lower-cased: "svg", "pdf", or
// an image format Qt writes (as ImageFormatOf gives it; "png" for a stream
// without such a suffix). Refused as ImageFormatOf refuses, the problem
// listing svg and pdf as well. Needs a Qt application.
Checked<std::string> ChartFormatOf(const std::string& file, std::string_view option = "--out");

// The format of the chart output `target` of a command, given as the value
// of `option`, checked before anything is drawn: throws UsageError when
// ChartFormatOf refuses it or a resolution other than 96 dots an inch is
// asked of svg or pdf, and IoError when RefuseToReplace does (`force`: its
// --force). Needs a Qt application.
std::string CheckedChartOutput(const std::string& target, bool force, ImageSize size,
                               std::string_view option = "--out");

// `chart` laid out for `size`, painted and encoded in `format` with `texts`
// (EncodeChart), then written whole to `target` (WriteOutput; standard
// output is `out`), replacing it only with `force`. Throws what EncodeChart
// and WriteOutput throw.
void WriteChart(const ChartSpec& chart, ImageSize size, const std::string& format,
                const std::vector<std::pair<std::string, std::string>>& texts, const std::string& target, bool force,
                std::ostream& out);
