// Which report the launcher opens for the path it was started with.
#pragma once

#include "reportdesigner/core/report_document.h"

#include <QString>

#include <optional>

namespace quorlan {

// The report in the file at `path`, with `path` as its file name, when such
// a file exists; an empty report with no file name, and no error, when `path`
// is empty or names nothing. Returns nullopt and sets *error when the file
// exists but cannot be read as a report.
std::optional<ReportDocument> OpenLaunchReport(const QString& path, QString* error);

}  // namespace quorlan
