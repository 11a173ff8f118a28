// The main window's helpers: the registered main window, its immediate
// repaint, and the font family of the plot.
#include "platform/Window.h"

#include <QFontDatabase>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <string>

namespace {

// Null again by itself once the registered window is destroyed.
QPointer<QWidget> mainWindow;

const char* const plotFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const plotFontFallback = "DejaVu Sans";

std::string LoadPlotFont() {
  const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(plotFontFile));
  if (id < 0) return plotFontFallback;
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) return plotFontFallback;
  return families.front().toStdString();
}

}  // namespace

void SetMainWindow(QWidget* window) { mainWindow = window; }

QWidget* MainWindow() { return mainWindow.data(); }

void UpdateWindow() {
  if (mainWindow) mainWindow->repaint();
}

const char* PlotFontFamily() {
  static const std::string family = LoadPlotFont();
  return family.c_str();
}
