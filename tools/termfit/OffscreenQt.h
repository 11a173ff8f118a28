#pragma once
// Qt for the commands that draw (render, chart), without a display.
#include <QApplication>
#include <memory>

// A Qt application on the offscreen platform when none runs yet, for
// drawing text into images; nothing when one runs already. The caller ends
// it before it returns: one kept in a static would be destroyed at exit
// after Qt's own statics, and crash. Qt's warnings (such as a missing
// XDG_RUNTIME_DIR) are kept off standard error; its critical and fatal
// messages still reach it.
std::unique_ptr<QApplication> StartOffscreenQt();
