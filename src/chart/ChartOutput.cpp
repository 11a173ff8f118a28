// The chart's picture as an SVG, a PDF or a raster image.
#include "ChartOutput.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "platform/Quoted.h"

namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

std::string TextOf(const Texts& texts, const std::string& key) {
  for (const auto& [name, value] : texts)
    if (name == key) return value;
  return "";
}

// `texts` with their values Printable.
Texts PrintableTexts(const Texts& texts) {
  Texts printable;
  for (const auto& [key, value] : texts) printable.emplace_back(key, Printable(value));
  return printable;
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
  // Qt's generator writes the title and the description as they are.
  svg.setTitle(QString::fromStdString(XmlText(TextOf(texts, "Title"))));
  std::string description;
  for (const auto& [key, value] : texts)
    if (key != "Title") description += (description.empty() ? "" : "\n") + key + ": " + XmlText(value);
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
  pdf.setTitle(QString::fromStdString(Printable(TextOf(texts, "Title"))));
  pdf.setCreator("termfit");
  QPainter painter;
  if (!painter.begin(&pdf)) throw PlatformError("cannot encode the chart as pdf");
  paint(painter);
  painter.end();
  return BytesOf(buffer);
}

}  // namespace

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
  return EncodeImage(image, format, PrintableTexts(texts));
}

std::string EncodeChart(const ChartSpec& chart, ImageSize size, const std::string& format,
                        const std::vector<std::pair<std::string, std::string>>& texts) {
  const ChartLayout layout = LayOutChart(chart, size.width, size.height);
  return EncodeChart(
      size.width, size.height, format, [&](QPainter& painter) { PaintChart(painter, chart, layout); }, texts);
}
