// The screen cursor: the hourglass of the busy state and the default arrow.
#include "platform/Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
CursorShape currentShape = CursorShape::Default;
}

// The hourglass is one override cursor on Qt's stack, pushed when it appears
// and popped when it goes, so the stack never holds more than one of ours.
void SetScreenCursor(CursorShape shape) {
  if (shape == currentShape) return;
  if (shape == CursorShape::Hourglass) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
  currentShape = shape;
}

CursorShape ScreenCursor() { return currentShape; }
