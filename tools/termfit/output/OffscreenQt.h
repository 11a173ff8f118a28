#pragma once
// Qt for the commands that draw (render, chart), without a display, and the
// image formats they write.
#include <QApplication>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/Checked.h"

// A Qt application on the offscreen platform when none runs yet, for
// drawing text into images; nothing when one runs already. The caller ends
// it before it returns: one kept in a static would be destroyed at exit
// after Qt's own statics, and crash. Qt's warnings (such as a missing
// XDG_RUNTIME_DIR) are kept off the command's error stream `err`; its
// critical and fatal messages go there, each on a line of its own, while
// the application lives (and to standard error after it). Readies the
// drawing as PrepareDrawing does, the room for it checked before the
// application starts, and throws what PrepareDrawing throws.
std::unique_ptr<QApplication> StartOffscreenQt(std::ostream& err);

// Readies the process for drawing under a short address space (`ulimit
// -v`): throws PlatformError "not enough memory to draw: ..." when what is
// left cannot hold the fonts and the painter's buffers, and starts Qt's
// helper threads now, as many as can start (at least one, or it throws),
// so that no fill waits later for a helper that cannot start.
void PrepareDrawing();

// The image format that the suffix of `file` names, lower-cased ("jpg" for
// "plot.JPG"), as FileSuffix reads it, when Qt can write it; "png" for a
// stream (IsStream) without such a suffix. Refused: a file without a suffix
// or with one that no writer of Qt knows (the problem names the file as the
// value of `option` and lists the formats Qt knows). Needs a Qt application
// for the formats of Qt's plug-ins.
Checked<std::string> ImageFormatOf(const std::string& file, std::string_view option = "--out");

// The format of the image output `target` of a command, checked before
// anything is drawn: throws UsageError when ImageFormatOf refuses it, and
// IoError when RefuseToReplace does (`force`: its --force). Needs a Qt
// application.
std::string CheckedImageOutput(const std::string& target, bool force);
