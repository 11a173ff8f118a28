// The program entry: a console program with one window. Everything written
// to the console goes to standard output, and to the console window, which
// opens with the main window when standard output is not a terminal.
// The command line may point the window at its data (termstructure FOLDER or
// FILE); --help and --version answer without opening the window.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/StartArguments.h"
#include "platform/Window.h"

namespace {

// The exit status of a command line that cannot be followed.
constexpr int misuseStatus = 2;

// True when Qt can reach a display: a platform chosen explicitly (such as
// offscreen), or an X11 or Wayland display in the environment.
bool HasDisplay() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

int Misuse(const std::string& problem) {
  std::cerr << "termstructure: " << problem << '\n' << startUsage;
  return misuseStatus;
}

}  // namespace

int main(int argc, char** argv) {
  // A start with no words at all, not even the program's name, has no
  // arguments, and Qt is given the name.
  const StartRequest request =
      ParseStartArguments(argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>());
  switch (request.action) {
    case StartRequest::Action::Help:
      std::cout << startUsage << startHelp;
      return 0;
    case StartRequest::Action::Version:
      std::cout << "termstructure " << PROJECT_VERSION << '\n';
      return 0;
    case StartRequest::Action::Misuse:
      return Misuse(request.problem);
    case StartRequest::Action::Run:
      break;
  }
  std::string dataFile = dataFileName;
  if (!request.data.empty())
    if (const std::string problem = PointAtData(request.data, dataFile); !problem.empty()) return Misuse(problem);
  if (!HasDisplay()) {
    std::fputs(
        "termstructure: no display to open the window on: DISPLAY is not set.\n"
        "Start it from a graphical session, or set QT_QPA_PLATFORM=offscreen for a headless run.\n",
        stderr);
    return 1;
  }
  // Qt reads its own options from the command line; ours are checked above,
  // so the window's arguments pass on unread.
  int qtArgc = 1;
  char programName[] = "termstructure";
  char* qtArgv[] = {argc > 0 ? argv[0] : programName, nullptr};
  QApplication application(qtArgc, qtArgv);
  // Names the menu entry, whose icon a Wayland task bar shows for the window.
  QGuiApplication::setDesktopFileName("termstructure");
  const std::optional<std::filesystem::path> sample =
      InstalledSampleFolder(QCoreApplication::applicationDirPath().toStdString());
  TermStructureWindow window(dataFile, sample ? sample->string() : "");
  SetMainWindow(&window);
  window.ShowAtStart();
  return QApplication::exec();
}
