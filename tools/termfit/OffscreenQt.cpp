// Qt for the commands that draw, on the offscreen platform.
#include "OffscreenQt.h"

#include <cstdio>

std::unique_ptr<QApplication> StartOffscreenQt() {
  if (QCoreApplication::instance() != nullptr) return nullptr;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
  });
  static int argc = 1;
  static char name[] = "termfit";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}
