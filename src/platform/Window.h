#pragma once
// Helpers for the main window of the program.
#include <QPoint>
#include <QRect>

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
