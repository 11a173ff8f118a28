// A saved file written whole through Qt's save file.
#include "app/SavedFile.h"

#include <QSaveFile>

#include "platform/Errors.h"
#include "platform/Quoted.h"

void SaveWhole(const std::string& path, const std::string& bytes, const std::string& what) {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
      !file.commit())
    throw IoError("cannot save " + what + " to " + QuotedName(path) + ": " + file.errorString().toStdString());
}
