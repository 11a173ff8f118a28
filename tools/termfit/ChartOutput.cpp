// The chart's picture as an SVG, a PDF or a raster image.
#include "ChartOutput.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <optional>
#include <string_view>

#include "OffscreenQt.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"

namespace {

std::string TextOf(const std::vector<std::pair<std::string, std::string>>& texts, const std::string& key) {
  for (const auto& [name, value] : texts)
    if (name == key) return value;
  return "";
}

std::string BytesOf(const QBuffer& buffer) {
  const QByteArray& bytes = buffer.data();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string Svg(int width, int height, const std::function<void(QPainter&)>& paint,
                const std::vector<std::pair<std::string, std::string>>& texts) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setResolution(96);  // a viewer at 96 dots an inch shows it at its size in pixels
  svg.setSize(QSize(width, height));
  svg.setViewBox(QRect(0, 0, width, height));
  svg.setTitle(QString::fromStdString(TextOf(texts, "Title")));
  std::string description;
  for (const auto& [key, value] : texts)
    if (key != "Title") description += (description.empty() ? "" : "\n") + key + ": " + value;
  svg.setDescription(QString::fromStdString(description));
  QPainter painter;
  if (!painter.begin(&svg)) throw PlatformError("cannot encode the chart as svg");
  paint(painter);
  painter.end();
  return BytesOf(buffer);
}

std::string Pdf(int width, int height, const std::function<void(QPainter&)>& paint,
                const std::vector<std::pair<std::string, std::string>>& texts) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  pdf.setResolution(72);
  pdf.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  pdf.setTitle(QString::fromStdString(TextOf(texts, "Title")));
  pdf.setCreator("termfit");
  QPainter painter;
  if (!painter.begin(&pdf)) throw PlatformError("cannot encode the chart as pdf");
  paint(painter);
  painter.end();
  return BytesOf(buffer);
}

// The whole number `text`, written in decimal digits only, when it lies in
// `lowest` to `highest`.
std::optional<int> WholeNumber(std::string_view text, int lowest, int highest) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  const int value = std::stoi(std::string(text));
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

// The smallest and the largest side of a chart.
constexpr int smallestSide = 200;
constexpr int largestSide = 10000;

}  // namespace

Checked<std::pair<int, int>> ChartSizeOf(const std::string& text) {
  if (text.empty()) return {std::pair{1200, 600}, ""};
  const std::size_t x = text.find('x');
  const std::optional<int> width = WholeNumber(std::string_view(text).substr(0, x), smallestSide, largestSide);
  const std::optional<int> height = x == std::string::npos
                                        ? std::nullopt
                                        : WholeNumber(std::string_view(text).substr(x + 1), smallestSide, largestSide);
  if (!width || !height)
    return {std::nullopt, "--size takes WIDTHxHEIGHT, each from 200 to 10000 pixels, not " + Quoted(text)};
  return {std::pair{*width, *height}, ""};
}

Checked<std::string> ChartFormatOf(const std::string& file) {
  const std::size_t dot = file.rfind('.');
  const std::size_t slash = file.rfind('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    const QString suffix = QString::fromStdString(file.substr(dot + 1)).toLower();
    if (suffix == "svg" || suffix == "pdf") return {suffix.toStdString(), ""};
  }
  Checked<std::string> raster = ImageFormatOf(file);
  if (!raster.value) {
    const std::size_t list = raster.problem.rfind(" (");
    if (list != std::string::npos) raster.problem.insert(list + 2, "svg, pdf, ");
  }
  return raster;
}

std::string EncodeChart(int width, int height, const std::string& format, const std::function<void(QPainter&)>& paint,
                        const std::vector<std::pair<std::string, std::string>>& texts) {
  if (format == "svg") return Svg(width, height, paint, texts);
  if (format == "pdf") return Pdf(width, height, paint, texts);
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) throw PlatformError("cannot make a chart image: not enough memory");
  image.fill(Qt::white);
  QPainter painter(&image);
  paint(painter);
  painter.end();
  return EncodeImage(image, format, texts);
}
