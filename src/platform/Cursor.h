#pragma once
// The screen cursor over the program's windows.
enum class CursorShape { Default, Hourglass };

// Shows `shape`; setting the shape it already has does nothing.
void SetScreenCursor(CursorShape shape);
CursorShape ScreenCursor();
