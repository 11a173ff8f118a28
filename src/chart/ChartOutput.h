#pragma once
// The encodings of a chart: the vector formats SVG (Qt's SVG generator) and
// PDF (Qt's PDF writer), and the raster formats of Qt's image writers, all
// from one painting in the same coordinates, in memory for the caller to
// write whole.
#include <QImage>
#include <QPainter>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ChartPicture.h"
#include "platform/ImageSize.h"

// The picture of `width` x `height` pixels that `paint` draws, encoded in
// `format` ("svg", "pdf" or an image format Qt writes), in memory, for the caller to write
// whole. The key and value pairs of `texts` go where the format keeps texts:
// PNG text chunks; for SVG the "Title" as its title and the others, one
// "key: value" a line, as its description; for PDF the "Title" as the
// document's title and "termfit" as its creator. The values are kept
// Printable (Quoted.h), and in an SVG as XmlText. An SVG or PDF picture is
// `width` x `height` units (points in PDF) of the same layout; with `points`
// not empty, an SVG's size is `points` (in inches, or millimetres when they
// are no whole hundredths of an inch) and a PDF's page is `points` big (to
// the whole point, as Qt's writer keeps it), the layout scaled over it. A
// raster picture is drawn at `ratio` device pixels to each pixel of the
// layout (width * ratio x height * ratio, rounded) and records its
// resolution, 96 * ratio dots an inch (a PNG's pHYs chunk). Throws
// PlatformError naming the format when the encoder fails.
std::string EncodeChart(int width, int height, const std::string& format, const std::function<void(QPainter&)>& paint,
                        const std::vector<std::pair<std::string, std::string>>& texts, QSizeF points = QSizeF(),
                        double ratio = 1);

// A white raster picture of `width` x `height` pixels of layout at `ratio`
// device pixels to each (its device pixel ratio), recording 96 * ratio
// dots an inch. Throws PlatformError when there is no memory for it.
QImage ChartCanvas(int width, int height, double ratio);

// `chart` laid out for `size` (LayOutChart), painted (PaintChart) and
// encoded in `format` with `texts` (EncodeChart), at the physical size of
// `size` when it has one and, raster, at its Ratio. Throws what EncodeChart throws.
std::string EncodeChart(const ChartSpec& chart, ImageSize size, const std::string& format,
                        const std::vector<std::pair<std::string, std::string>>& texts);
