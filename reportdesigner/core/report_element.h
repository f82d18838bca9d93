// One element of a report's XML: the report itself, a page, a band, an
// object, or any other element the report holds.
#pragma once

#include <QChar>
#include <QString>

#include <vector>

namespace quorlan {

// An attribute with its value as an XML reader gives it (references
// resolved). The span fields locate the value's text in the document and are
// kept current by ReportDocument; other code reads only name and value.
struct ReportAttribute {
  QString name;
  QString value;
  qsizetype value_start = 0;
  qsizetype value_end = 0;
  QChar quote;
};

// Elements live in ReportDocument's flat list in document order; the root is
// element 0 and has parent -1.
struct ReportElement {
  QString tag;
  int parent = -1;
  std::vector<int> children;
  std::vector<ReportAttribute> attributes;

  // Index of the attribute called `name`, or -1.
  int FindAttribute(const QString& name) const {
    for (size_t i = 0; i < attributes.size(); ++i) {
      if (attributes[i].name == name) return static_cast<int>(i);
    }
    return -1;
  }
};

}  // namespace quorlan
