/*
 * Writes through a QSaveFile, whose temporary file takes the target's place only at commit, so a
 * short write leaves the old file alone.
 */
#include "reportdesigner/core/report_file_writer.h"

#include <QSaveFile>

namespace quorlan {

bool WriteReportFile(const QString& path, const std::optional<QByteArray>& bytes, QString* error) {
  if (!bytes) {
    *error = QStringLiteral("报表无法用其文件的编码写出");
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
    *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace quorlan
