#pragma once
// The files termfit's charts are written as: the vector formats SVG (Qt's
// SVG generator) and PDF (Qt's PDF writer), and the raster formats of Qt's
// image writers, all from one painting in the same coordinates.
#include <QPainter>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ChartPicture.h"
#include "CommandLine.h"

// The format that the suffix of `file` names, lower-cased: "svg", "pdf", or
// an image format Qt writes (as ImageFormatOf gives it; "png" for a stream
// without such a suffix). Refused as ImageFormatOf refuses, the problem
// listing svg and pdf as well. Needs a Qt application.
Checked<std::string> ChartFormatOf(const std::string& file);

// The format of the chart output `target` of a command, checked before
// anything is drawn: throws UsageError when ChartFormatOf refuses it, and
// IoError when RefuseToReplace does (`force`: its --force). Needs a Qt
// application.
std::string CheckedChartOutput(const std::string& target, bool force);

// The picture of `width` x `height` pixels that `paint` draws, encoded in
// `format` (one ChartFormatOf gives), in memory, for the caller to write
// whole. The key and value pairs of `texts` go where the format keeps texts:
// PNG text chunks; for SVG the "Title" as its title and the others, one
// "key: value" a line, as its description; for PDF the "Title" as the
// document's title and "termfit" as its creator. An SVG or PDF picture is
// `width` x `height` units (points in PDF) of the same layout. Throws
// PlatformError naming the format when the encoder fails.
std::string EncodeChart(int width, int height, const std::string& format, const std::function<void(QPainter&)>& paint,
                        const std::vector<std::pair<std::string, std::string>>& texts);

// `chart` laid out for `size` (LayOutChart), painted (PaintChart) and
// encoded in `format` with `texts` (EncodeChart), then written whole to
// `target` (WriteOutput; standard output is `out`), replacing it only with
// `force`. Throws what EncodeChart and WriteOutput throw.
void WriteChart(const ChartSpec& chart, ImageSize size, const std::string& format,
                const std::vector<std::pair<std::string, std::string>>& texts, const std::string& target, bool force,
                std::ostream& out);
