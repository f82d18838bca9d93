// A report layout as its XML file holds it: root TfrxReport with pages,
// bands and objects, each an element whose attributes are its properties.
//
// The document keeps the file's own text and changes only the text of the
// attribute values that are edited, so that elements, attributes, comments,
// spacing, references, the XML declaration and the encoding that this
// program does not know all come back unchanged when the report is saved.
// Nothing in the report is ever run; scripts are just attribute text.
#pragma once

#include "reportdesigner/core/report_element.h"
#include "reportdesigner/core/text_encoding.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace quorlan {

// The largest report file that is read (reports embed pictures as text, so
// they may be large, but never this large).
inline constexpr qint64 kMaxReportFileBytes = 256 * 1024 * 1024;

// Movable and copyable value; not thread-safe.
class ReportDocument {
 public:
  // An empty report: the root element alone, UTF-8, no file name.
  static ReportDocument Empty();

  // Reads a report from the bytes of a file. Returns nullopt and sets *error
  // when the bytes are not a well-formed XML report with root TfrxReport in
  // an encoding that can be written back unchanged. The result has no file
  // name.
  static std::optional<ReportDocument> FromBytes(const QByteArray& bytes, QString* error);

  // Reads the report file at `path` and remembers `path` as its file name.
  // Returns nullopt and sets *error when the file cannot be read or is not a
  // report (see FromBytes).
  static std::optional<ReportDocument> FromFile(const QString& path, QString* error);

  // The file the report was read from or last saved to; empty for a report
  // that has none.
  const QString& FileName() const { return file_name_; }

  // True once an edit changed a value; false again after a successful save.
  bool IsModified() const { return modified_; }

  const TextEncoding& Encoding() const { return encoding_; }

  // Elements in document order; element 0 is the root. References stay valid
  // until the document is moved or assigned; SetAttributeValue changes only
  // the value of the attribute it edits.
  int ElementCount() const { return static_cast<int>(elements_.size()); }
  const ReportElement& Element(int index) const { return elements_.at(static_cast<size_t>(index)); }

  // Gives attribute `attribute` of element `element` the value `value`.
  // Returns false and sets *error when an index is out of range or `value`
  // holds a character XML cannot carry; the document is then unchanged.
  // Setting the value it already has changes nothing.
  bool SetAttributeValue(int element, int attribute, const QString& value, QString* error);

  // The bytes of the report file as it stands: the file as read, with the
  // edited values replaced, in the file's encoding. Nullopt when the text
  // does not encode (loading and editing keep it encodable).
  std::optional<QByteArray> ToBytes() const;

  // Writes the report to `path` (replacing the file only once all of it is
  // written), then remembers `path` as the file name and clears the modified
  // flag. Returns false and sets *error when the report cannot be encoded or
  // the file cannot be written; the document and the file are then unchanged.
  bool SaveAs(const QString& path, QString* error);

 private:
  ReportDocument(TextEncoding encoding, QString text, std::vector<ReportElement> elements);

  TextEncoding encoding_;
  QString text_;  // the whole file as text, edits applied
  std::vector<ReportElement> elements_;
  QString file_name_;
  bool modified_ = false;
};

}  // namespace quorlan
