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

// The area, in pixels, that `a` and `b` share.
long long Overlap(const QRect& a, const QRect& b) {
  const QRect shared = a.intersected(b);
  return shared.isEmpty() ? 0 : static_cast<long long>(shared.width()) * shared.height();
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

QPoint PlaceBeside(const QRect& beside, QSize size, const QRect& available, const std::vector<QRect>& others) {
  std::vector<QRect> anchors = {beside};
  anchors.insert(anchors.end(), others.begin(), others.end());
  QPoint best;
  long long bestCovered = -1;
  long long bestCover = 0;
  for (const QRect& anchor : anchors) {
    const QPoint candidates[] = {
        {anchor.left() + anchor.width(), anchor.top()},
        {anchor.left() - size.width(), anchor.top()},
        {anchor.left(), anchor.top() + anchor.height()},
        {anchor.left(), anchor.top() - size.height()},
    };
    for (const QPoint& candidate : candidates) {
      const QPoint at = FitOnScreen(QRect(candidate, size), available);
      const QRect place(at, size);
      const long long cover = Overlap(place, beside);
      long long covered = cover;
      for (const QRect& other : others) covered += Overlap(place, other);
      if (bestCovered < 0 || covered < bestCovered || (covered == bestCovered && cover < bestCover)) {
        best = at;
        bestCovered = covered;
        bestCover = cover;
      }
    }
  }
  return best;
}

void MoveBeside(QWidget& window, const QWidget& beside, const std::vector<const QWidget*>& others) {
  const QScreen* screen = beside.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QSize frame = beside.frameGeometry().size() - beside.size();
  std::vector<QRect> taken;
  for (const QWidget* other : others)
    if (other != nullptr && other->isVisible()) taken.push_back(other->frameGeometry());
  window.move(PlaceBeside(beside.frameGeometry(), window.size() + frame, screen->availableGeometry(), taken));
}
