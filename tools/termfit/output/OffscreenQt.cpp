// Qt for the commands that draw, on the offscreen platform.
#include "OffscreenQt.h"

#include "CommandLine.h"
#include "FileOutput.h"

#include <sys/stat.h>

#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/AddressSpace.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"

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

// The stack of each of Qt's helper threads: their work (a band of a fill,
// a conversion) needs little, and a small stack keeps them within a short
// address space.
constexpr uint helperStack = 512 * 1024;

// What Qt and drawing take of the address space besides the images: the
// threads Qt starts with its application (in glib, which ends the program
// where memory runs out), the fonts (fontconfig, which does not check what
// it allocates and crashes) and the painter's buffers, with a margin: a
// day's plot takes about 20 MB, a PDF about 40 MB.
constexpr std::size_t drawingBytes = std::size_t{48} << 20;

// Whether a thread with a stack of helperStack can start now: one of our
// own, which, unlike one of the pool's, comes to no harm when it cannot.
bool AHelperStarts() {
  const std::unique_ptr<QThread> thread(QThread::create([] {}));
  thread->setStackSize(helperStack);
  thread->start();
  thread->wait();  // at once when it did not start
  return thread->isFinished();
}

// Qt's raster engine splits a large fill among the threads of its global
// pool and waits for them; a pool thread that cannot start (the address
// space is short) never runs its part, and the wait never ends. Each of
// those threads also takes an arena of the allocator, 64 MB of address
// space. So under a limit on the address space the pool gets one thread,
// started here before anything is drawn (or else the drawing fails here)
// and kept for good: the pool never starts another one. Without a limit
// the pool is left as Qt makes it. Once for the process.
void StartHelperThreads() {
  static std::once_flag once;
  static bool started = true;
  std::call_once(once, [] {
    if (!AddressSpaceLeft()) return;
    started = AHelperStarts();
    if (!started) return;
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setStackSize(helperStack);
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(1);
    pool->start([] {});
    pool->waitForDone();
  });
  if (!started) throw PlatformError("not enough memory to draw: no thread of Qt's can start");
}

}  // namespace

void PrepareDrawing() {
  RequireAddressSpace(drawingBytes, "draw");
  StartHelperThreads();
}

std::unique_ptr<QApplication> StartOffscreenQt(std::ostream& err) {
  if (QCoreApplication::instance() != nullptr) {
    PrepareDrawing();
    return nullptr;
  }
  RequireAddressSpace(drawingBytes, "draw");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  messageStream = &err;
  qInstallMessageHandler(WriteQtMessage);
  // Run by the application's destructor.
  qAddPostRoutine([] { messageStream = nullptr; });
  static int argc = 1;
  static char name[] = "termfit";
  static char* argv[] = {name, nullptr};
  auto application = std::make_unique<QApplication>(argc, argv);
  StartHelperThreads();
  return application;
}

Checked<std::string> ImageFormatOf(const std::string& file, std::string_view option) {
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
  return {std::nullopt, std::string(option) + " " + Quoted(file) + " " + what + " (" + known + ")"};
}

std::string CheckedImageOutput(const std::string& target, bool force) {
  const Checked<std::string> format = ImageFormatOf(target);
  if (!format.value) throw UsageError(format.problem);
  RefuseToReplace(target, force);
  return *format.value;
}
