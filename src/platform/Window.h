#pragma once
// Helpers for the main window of the program.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// Registers the main window that UpdateWindow paints (null for none, as in
// the command-line companion).
void SetMainWindow(QWidget* window);
QWidget* MainWindow();

// Paints every part of the main window that waits to be repainted before it
// returns; does nothing without a main window.
void UpdateWindow();

// Loads the DejaVu Sans face that the canvas and the window use, once.
// Returns its family name.
const char* PlotFontFamily();

// Where a window whose outer rectangle (frame included) is `place` goes on
// the available screen area `available`: `place`'s own top-left when it lies
// wholly inside, else moved along each axis just far enough to fit. A window
// wider or higher than the area keeps its left or top edge on the area's, so
// that its title bar stays reachable.
QPoint FitOnScreen(const QRect& place, const QRect& available);

// FitOnScreen of `place` on the available area of the screen that holds
// `place`'s top-left corner (the primary screen when none does); `place`'s
// top-left when there is no screen.
QPoint PlaceOnScreen(const QRect& place);

// Where a window of outer size `size` (frame included) goes beside the
// window whose outer rectangle is `beside`, on the available screen area
// `available`: of the places right of, left of, below and above `beside`,
// then of each of the windows `others` in turn, each moved onto the area
// (FitOnScreen), the one that covers least of `beside` and `others`
// together, then least of `beside`; the first in that order among equals.
// So it stands wholly beside `beside` wherever the area has room for that
// clear of the others, and covers least of them where it has not.
QPoint PlaceBeside(const QRect& beside, QSize size, const QRect& available, const std::vector<QRect>& others = {});

// Moves the top-level `window`, not shown yet, beside the shown top-level
// `beside` (PlaceBeside) on the available area of the screen that holds
// `beside`, clear of the visible windows among `others` where it can be;
// its frame is taken to be as wide as that of `beside`. Does nothing
// without a screen.
void MoveBeside(QWidget& window, const QWidget& beside, const std::vector<const QWidget*>& others = {});
