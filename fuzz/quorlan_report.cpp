// Report files as the report designer opens them (encoding detection and
// the XML parse), then an edit of the first attributes and the report's
// bytes as they would be saved.
#include <cstddef>
#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QString>

#include "reportdesigner/core/report_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QString error;
  std::optional<quorlan::ReportDocument> document = quorlan::ReportDocument::FromBytes(bytes, &error);
  if (!document) return 0;
  int edits = 0;
  for (int e = 0; e < document->ElementCount() && edits < 32; ++e) {
    for (int a = 0; a < static_cast<int>(document->Element(e).attributes.size()) && edits < 32; ++a, ++edits) {
      document->SetAttributeValue(e, a, QStringLiteral("<&\"edited\"\u00e9\u4e2d>"), &error);
    }
  }
  // Loading and editing keep the text encodable: a report that no longer
  // encodes could not be saved.
  if (!document->ToBytes()) __builtin_trap();
  return 0;
}
