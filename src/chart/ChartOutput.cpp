// The chart's picture as an SVG, a PDF or a raster image.
#include "ChartOutput.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>
#include <memory>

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

// `paint` on a painter begun on `device`, and the painter ended; false when
// it cannot begin. What escapes the painting ends the painter first. When
// the painter's own end fails (memory runs out while a PDF is finished),
// Qt leaves it half ended, and ending it again, as its destructor would,
// throws where nothing may be thrown and ends the program: such a painter
// is given up, never destroyed.
bool PaintOn(QPaintDevice& device, const std::function<void(QPainter&)>& paint) {
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(&device)) return false;
  const auto endOrGiveUp = [&painter] {
    try {
      painter->end();
    } catch (...) {
      (void)painter.release();
      throw;
    }
  };
  try {
    paint(*painter);
  } catch (...) {
    try {
      endOrGiveUp();
    } catch (...) {  // the painting's error is the one to report
    }
    throw;
  }
  endOrGiveUp();
  return true;
}

// The texts other than the title as lines "Key: value", each value as an
// XML element's content (XmlText).
std::string XmlDescription(const Texts& texts) {
  std::string description;
  for (const auto& [key, value] : texts)
    if (key != "Title") description += (description.empty() ? "" : "\n") + key + ": " + XmlText(value);
  return description;
}

// A PDF's XMP metadata: its title, the other texts as its description
// (XmlDescription) and termfit as the tool that made it, where Qt would
// write the title alone.
QByteArray PdfMetadata(const Texts& texts) {
  const auto alternative = [](const char* element, const std::string& text) {
    return std::string("   <dc:") + element + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" + text +
           "</rdf:li></rdf:Alt></dc:" + element + ">\n";
  };
  const std::string xmp =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
      "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n" +
      alternative("title", XmlText(TextOf(texts, "Title"))) + alternative("description", XmlDescription(texts)) +
      "   <xmp:CreatorTool>termfit</xmp:CreatorTool>\n"
      "  </rdf:Description>\n"
      " </rdf:RDF>\n"
      "</x:xmpmeta>\n"
      "<?xpacket end=\"w\"?>";
  return QByteArray(xmp.data(), static_cast<qsizetype>(xmp.size()));
}

// `svg` with the width and height of its root element given as `points`
// in inches, or millimetres when they are not whole hundredths of an inch.
std::string WithPhysicalSize(std::string svg, QSizeF points) {
  const auto length = [](double pts) {
    const double inches = pts / 72;
    const bool inInches = std::abs(inches * 100 - std::round(inches * 100)) < 1e-6;
    const auto text = [](double v) { return QString::number(v, 'g', 6).toStdString(); };
    return inInches ? text(inches) + "in" : text(inches * 25.4) + "mm";
  };
  for (const auto& [name, value] :
       {std::pair{"width=\"", length(points.width())}, {"height=\"", length(points.height())}}) {
    const std::size_t at = svg.find(name, svg.find("<svg"));
    if (at == std::string::npos) continue;
    const std::size_t start = at + std::string(name).size();
    svg.replace(start, svg.find('"', start) - start, value);
  }
  return svg;
}

std::string Svg(int width, int height, const std::function<void(QPainter&)>& paint,
                const std::vector<std::pair<std::string, std::string>>& texts, QSizeF points) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setResolution(96);  // a viewer at 96 dots an inch shows it at its size in pixels
  svg.setSize(QSize(width, height));
  svg.setViewBox(QRect(0, 0, width, height));
  // Qt's generator writes the title and the description as they are.
  svg.setTitle(QString::fromStdString(XmlText(TextOf(texts, "Title"))));
  svg.setDescription(QString::fromStdString(XmlDescription(texts)));
  if (!PaintOn(svg, paint)) throw PlatformError("cannot encode the chart as svg");
  return points.isEmpty() ? BytesOf(buffer) : WithPhysicalSize(BytesOf(buffer), points);
}

std::string Pdf(int width, int height, const std::function<void(QPainter&)>& paint,
                const std::vector<std::pair<std::string, std::string>>& texts, QSizeF points) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  pdf.setResolution(72);
  const QSizeF page = points.isEmpty() ? QSizeF(width, height) : points;
  pdf.setPageSize(QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  pdf.setTitle(QString::fromStdString(Printable(TextOf(texts, "Title"))));
  pdf.setCreator("termfit");
  pdf.setDocumentXmpMetadata(PdfMetadata(texts));
  const auto scaled = [&](QPainter& painter) {
    painter.scale(page.width() / width, page.height() / height);  // the layout's pixels over the page
    paint(painter);
  };
  if (!PaintOn(pdf, scaled)) throw PlatformError("cannot encode the chart as pdf");
  return BytesOf(buffer);
}

}  // namespace

QImage ChartCanvas(int width, int height, double ratio) {
  QImage image(static_cast<int>(std::lround(width * ratio)), static_cast<int>(std::lround(height * ratio)),
               QImage::Format_RGB32);
  if (image.isNull()) throw PlatformError("cannot make a chart image: not enough memory");
  image.setDevicePixelRatio(ratio);
  const int dotsPerMetre = static_cast<int>(std::lround(layoutDotsPerInch * ratio / 0.0254));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  image.fill(Qt::white);
  return image;
}

std::string EncodeChart(int width, int height, const std::string& format, const std::function<void(QPainter&)>& paint,
                        const std::vector<std::pair<std::string, std::string>>& texts, QSizeF points, double ratio) {
  if (format == "svg") return Svg(width, height, paint, texts, points);
  if (format == "pdf") return Pdf(width, height, paint, texts, points);
  QImage image = ChartCanvas(width, height, ratio);
  // Qt's painter takes an image's device pixel ratio from 1 up only: below
  // it (a --dpi under 96) the layout's pixels are scaled down here.
  const auto scaled = [&](QPainter& painter) {
    if (ratio < 1) painter.scale(ratio, ratio);
    paint(painter);
  };
  if (!PaintOn(image, scaled)) throw PlatformError("cannot draw the chart image");
  return EncodeImage(std::move(image), format, PrintableTexts(texts));
}

std::string EncodeChart(const ChartSpec& chart, ImageSize size, const std::string& format,
                        const std::vector<std::pair<std::string, std::string>>& texts) {
  const ChartLayout layout = LayOutChart(chart, size.width, size.height);
  return EncodeChart(
      size.width, size.height, format, [&](QPainter& painter) { PaintChart(painter, chart, layout); }, texts,
      size.Physical() ? QSizeF(size.pointsWide, size.pointsHigh) : QSizeF(), size.Ratio());
}
