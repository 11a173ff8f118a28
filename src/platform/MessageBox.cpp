// The message box of command errors, and the interceptor that tests put in
// its place.
#include "platform/MessageBox.h"

#include <QMessageBox>
#include <QString>
#include <utility>

#include "platform/Window.h"

namespace {
MessageBoxInterceptor interceptor;
}

void ShowMessageBox(const std::string& title, const std::string& text, QWidget* owner) {
  if (interceptor) {
    interceptor(title, text);
    return;
  }
  QWidget* const parent = owner != nullptr ? owner : MainWindow();
  QMessageBox::critical(parent, QString::fromStdString(title), QString::fromStdString(text));
  if (parent != nullptr) parent->activateWindow();
}

MessageBoxInterceptor SetMessageBoxInterceptor(MessageBoxInterceptor next) {
  return std::exchange(interceptor, std::move(next));
}
