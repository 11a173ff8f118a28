// Qt for the commands that draw, on the offscreen platform.
#include "OffscreenQt.h"

#include "CommandLine.h"
#include "FileOutput.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>

#include "platform/Bitmap.h"

namespace {

// The error stream of the command whose Qt application lives; null before
// and after it.
std::atomic<std::ostream*> messageStream{nullptr};

// Qt's critical and fatal messages on the command's error stream, or
// standard error when no command's application lives.
void WriteQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtCriticalMsg && type != QtFatalMsg) return;
  if (std::ostream* err = messageStream.load()) {
    *err << qPrintable(message) << '\n' << std::flush;
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(message));
  }
}

}  // namespace

std::unique_ptr<QApplication> StartOffscreenQt(std::ostream& err) {
  if (QCoreApplication::instance() != nullptr) return nullptr;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  messageStream = &err;
  qInstallMessageHandler(WriteQtMessage);
  // Run by the application's destructor.
  qAddPostRoutine([] { messageStream = nullptr; });
  static int argc = 1;
  static char name[] = "termfit";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}

Checked<std::string> ImageFormatOf(const std::string& file) {
  const std::string suffix = FileSuffix(file);
  std::string known;
  for (const std::string& format : WritableImageFormats()) {
    if (format == suffix) return {suffix, ""};
    known += (known.empty() ? "" : ", ") + format;
  }
  // A stream that is no file (standard output, a device, a FIFO) has no
  // name to mislead anyone, and gets PNG.
  if (IsStream(file)) return {"png", ""};
  const std::string what = suffix.empty() ? "has no suffix naming an image format"
                                          : "has the suffix " + Quoted(suffix) + ", no image format Qt writes";
  return {std::nullopt, "--out " + Quoted(file) + " " + what + " (" + known + ")"};
}

std::string CheckedImageOutput(const std::string& target, bool force) {
  const Checked<std::string> format = ImageFormatOf(target);
  if (!format.value) throw UsageError(format.problem);
  RefuseToReplace(target, force);
  return *format.value;
}
