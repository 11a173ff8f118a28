// The console window: the lines of the console as they are written.
#include "app/ConsoleWindow.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const char* const caption = "Console \u2014 Term Structure of Interest Rates";

// The face of the console's lines, whose listing sets its numbers in
// columns: DejaVu Sans Mono, else the system's fixed-width face.
QFont ConsoleFont() {
  static const QString family = [] {
    const int id = QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont).family() : families.front();
  }();
  QFont font(family);
  font.setPointSize(10);
  font.setStyleHint(QFont::Monospace);
  return font;
}

}  // namespace

ConsoleWindow::ConsoleWindow(QWidget* parent) : QWidget(parent, Qt::Window), lines(new QPlainTextEdit(this)) {
  setWindowTitle(QString::fromUtf8(caption));
  // Closing the main window ends the program, this one open or not.
  setAttribute(Qt::WA_QuitOnClose, false);
  lines->setReadOnly(true);
  // Selected with the mouse or the keyboard (Ctrl+A, Shift and the arrows)
  // and copied with Ctrl+C or the context menu.
  lines->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  lines->setLineWrapMode(QPlainTextEdit::NoWrap);
  lines->setMaximumBlockCount(keptConsoleLines);
  lines->setFont(ConsoleFont());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lines);
  // Small enough to stand beside the main window with the comparison below
  // it on a 1920 x 1080 screen.
  resize(420, 300);
  previous_ = SetConsoleListener([this](std::string_view line) { AppendLine(line); });
}

ConsoleWindow::~ConsoleWindow() { SetConsoleListener(std::move(previous_)); }

std::string ConsoleWindow::Text() const {
  std::string text;
  for (const std::string& line : kept_) text += line + "\n";
  return text;
}

void ConsoleWindow::AppendLine(std::string_view line) {
  kept_.emplace_back(line);
  if (kept_.size() > static_cast<std::size_t>(keptConsoleLines)) kept_.pop_front();
  pending_ = std::min(pending_ + 1, kept_.size());
  if (showQueued_) return;
  showQueued_ = true;
  QMetaObject::invokeMethod(this, &ConsoleWindow::ShowPending, Qt::QueuedConnection);
}

void ConsoleWindow::ShowPending() {
  showQueued_ = false;
  if (pending_ == 0) return;
  const std::size_t first = kept_.size() - pending_;
  QString text;
  for (std::size_t i = first; i < kept_.size(); ++i) {
    if (i > first) text += '\n';
    text += QString::fromStdString(kept_[i]);
  }
  pending_ = 0;
  lines->appendPlainText(text);
  lines->verticalScrollBar()->setValue(lines->verticalScrollBar()->maximum());
}
