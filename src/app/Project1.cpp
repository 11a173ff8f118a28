// The program entry: a console program with one window. Everything written
// to the console goes to the standard output of the terminal that started it.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/Unit1.h"
#include "platform/Window.h"

namespace {

// True when Qt can reach a display: a platform chosen explicitly (such as
// offscreen), or an X11 or Wayland display in the environment.
bool HasDisplay() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fputs(
        "termstructure: no display to open the window on: DISPLAY is not set.\n"
        "Start it from a graphical session, or set QT_QPA_PLATFORM=offscreen for a headless run.\n",
        stderr);
    return 1;
  }
  QApplication application(argc, argv);
  auto* window = new TForm1();
  SetMainWindow(window);
  window->show();
  return QApplication::exec();
}
