// The last step of saving a report: its bytes onto the disk.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorlan {

// Replaces the file at `path` with `bytes` once all of them are written.
// Without bytes (the report could not be encoded) nothing is written and the
// file stays as it was. Returns false and sets *error when nothing was saved.
bool WriteReportFile(const QString& path, const std::optional<QByteArray>& bytes, QString* error);

}  // namespace quorlan
