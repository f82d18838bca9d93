// Reads the element tree of a report's XML text, with the place of every
// attribute value in that text.
#pragma once

#include "reportdesigner/core/report_element.h"

#include <QString>

#include <vector>

namespace quorlan {

// The element every report file has at its root.
inline constexpr char kReportRootTag[] = "TfrxReport";

// Parses `text`, the whole report file already decoded. On success fills
// *elements in document order (root first) and returns true. Returns false
// and sets *error when `text` is not well-formed XML or its root is not
// TfrxReport. Entity declarations are expanded only up to Qt's expansion
// limit, and nothing outside `text` is fetched.
bool ParseReportText(const QString& text, std::vector<ReportElement>* elements, QString* error);

}  // namespace quorlan
