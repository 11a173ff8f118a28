// The dialog of a whole number, and the interceptor that tests put in its
// place.
#include "platform/NumberDialog.h"

#include <QInputDialog>
#include <QString>
#include <utility>

#include "platform/Window.h"

namespace {
WholeNumberInterceptor interceptor;
}

std::optional<int> AskWholeNumber(const std::string& title, const std::string& label, int value, int minimum,
                                  int maximum, QWidget* owner) {
  if (interceptor) return interceptor(title, label, value);
  QWidget* const parent = owner != nullptr ? owner : MainWindow();
  QInputDialog dialog(parent);
  dialog.setWindowTitle(QString::fromStdString(title));
  dialog.setLabelText(QString::fromStdString(label));
  dialog.setInputMode(QInputDialog::IntInput);
  dialog.setIntRange(minimum, maximum);
  dialog.setIntValue(value);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  if (parent != nullptr) parent->activateWindow();
  if (!accepted) return std::nullopt;
  return dialog.intValue();
}

WholeNumberInterceptor SetWholeNumberInterceptor(WholeNumberInterceptor next) {
  return std::exchange(interceptor, std::move(next));
}
