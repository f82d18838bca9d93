/*
 * Chooses between an empty report and a file load; a folder exists too, so FromFile rejects it.
 */
#include "reportdesigner/core/report_launch.h"

#include <QFileInfo>

namespace quorlan {

std::optional<ReportDocument> OpenLaunchReport(const QString& path, QString* error) {
  if (path.isEmpty() || !QFileInfo::exists(path)) return ReportDocument::Empty();
  return ReportDocument::FromFile(path, error);
}

}  // namespace quorlan
