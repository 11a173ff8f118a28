// The main window's helpers: the registered main window, its immediate
// repaint, and the font family of the plot.
#include "platform/Window.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <algorithm>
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

// The start of a span of `length` on an axis, moved from `start` just far
// enough to lie within [low, high); `low` when it is longer than that.
int FitSpan(int start, int length, int low, int high) { return std::max(low, std::min(start, high - length)); }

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

QPoint FitOnScreen(const QRect& place, const QRect& available) {
  return {FitSpan(place.left(), place.width(), available.left(), available.left() + available.width()),
          FitSpan(place.top(), place.height(), available.top(), available.top() + available.height())};
}

QPoint PlaceOnScreen(const QRect& place) {
  const QScreen* screen = QGuiApplication::screenAt(place.topLeft());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return place.topLeft();
  return FitOnScreen(place, screen->availableGeometry());
}
