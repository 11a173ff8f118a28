#pragma once
// The window "Console — Term Structure of Interest Rates": every line the
// program writes to its console (standard output), in order, as it is
// written, for a user who has no terminal to read them in.
#include <QPlainTextEdit>
#include <QWidget>
#include <deque>
#include <string>
#include <string_view>

#include "platform/Console.h"

// The console window. From its making to its end it is the console listener
// of the thread that made it (the user-interface thread), so that it holds
// every line written meanwhile, shown or not; the lines still go to standard
// output as well. Read-only; its text can be selected and copied; the newest
// line is kept in view; past keptConsoleLines lines the oldest are dropped.
// The text shown takes the lines a command wrote when the command returns
// to the event loop, in one piece: the window is not repainted before then,
// and a walk of thousands of days costs one text layout, not one a line.
class ConsoleWindow : public QWidget {
  Q_OBJECT
 public:
  // The most lines the window keeps.
  static constexpr int keptConsoleLines = 10000;

  // The window, empty, listening; not shown.
  explicit ConsoleWindow(QWidget* parent = nullptr);
  // Gives the thread back the listener it had before.
  ~ConsoleWindow() override;
  ConsoleWindow(const ConsoleWindow&) = delete;
  ConsoleWindow& operator=(const ConsoleWindow&) = delete;

  // The text of the lines, read-only.
  QPlainTextEdit* lines;

  // The lines kept, each ended by "\n", the last one written too.
  std::string Text() const;
  // Adds `line` at the end, the oldest line dropped when keptConsoleLines
  // lines are kept already; it is shown and brought into view at the next
  // turn of the event loop.
  void AppendLine(std::string_view line);

 private:
  // Appends the lines not shown yet to the text, in view.
  void ShowPending();

  ConsoleListener previous_;
  std::deque<std::string> kept_;  // at most keptConsoleLines
  std::size_t pending_ = 0;       // the last of kept_ not shown yet
  bool showQueued_ = false;       // ShowPending waits in the event loop
};
