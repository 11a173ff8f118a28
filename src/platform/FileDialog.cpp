// The save dialog, and the interceptor that tests put in its place.
#include "platform/FileDialog.h"

#include <QFileDialog>
#include <QRegularExpression>
#include <QStringList>
#include <utility>

#include "platform/Window.h"

namespace {

SaveFileNameInterceptor interceptor;

// The suffix of the first pattern of a name filter: "png" for "PNG image (*.png)".
QString SuffixOfFilter(const QString& filter) {
  const QRegularExpressionMatch match = QRegularExpression(R"(\*\.(\w+))").match(filter);
  return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

std::string AskSaveFileName(const std::string& title, const std::string& suggested,
                            const std::vector<std::string>& filters, QWidget* owner) {
  if (interceptor) return interceptor(title, suggested);
  QStringList names;
  for (const std::string& filter : filters) names.push_back(QString::fromStdString(filter));
  QWidget* const parent = owner != nullptr ? owner : MainWindow();
  QFileDialog dialog(parent, QString::fromStdString(title), QString::fromStdString(suggested));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(names);
  if (!names.isEmpty()) dialog.setDefaultSuffix(SuffixOfFilter(names.front()));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& filter) { dialog.setDefaultSuffix(SuffixOfFilter(filter)); });
  const bool accepted = dialog.exec() == QDialog::Accepted;
  if (parent != nullptr) parent->activateWindow();
  if (!accepted || dialog.selectedFiles().isEmpty()) return "";
  return dialog.selectedFiles().front().toStdString();
}

SaveFileNameInterceptor SetSaveFileNameInterceptor(SaveFileNameInterceptor next) {
  return std::exchange(interceptor, std::move(next));
}
