#pragma once
// Helpers for the main window of the program.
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
