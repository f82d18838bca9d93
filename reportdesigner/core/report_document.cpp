#include "reportdesigner/core/report_document.h"

#include "reportdesigner/core/attribute_text.h"
#include "reportdesigner/core/report_file_writer.h"
#include "reportdesigner/core/report_parser.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace quorlan {
namespace {

// What a new report holds before anything is added to it.
const char kEmptyReportText[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n"
    "<TfrxReport/>\r\n";

}  // namespace

ReportDocument::ReportDocument(TextEncoding encoding, QString text, std::vector<ReportElement> elements)
    : encoding_(std::move(encoding)), text_(std::move(text)), elements_(std::move(elements)) {}

ReportDocument ReportDocument::Empty() {
  QString error;
  std::optional<ReportDocument> document = FromBytes(QByteArray(kEmptyReportText), &error);
  Q_ASSERT(document.has_value());
  return std::move(*document);
}

std::optional<ReportDocument> ReportDocument::FromBytes(const QByteArray& bytes, QString* error) {
  std::optional<TextEncoding> encoding = TextEncoding::Detect(bytes, error);
  if (!encoding) return std::nullopt;
  std::optional<QString> text = encoding->Decode(bytes);
  if (!text) {
    *error = QStringLiteral("文件不是有效的%1文本").arg(encoding->Name());
    return std::nullopt;
  }
  // Saving re-encodes the text, so a file whose bytes do not come back from
  // their own text would be changed where nobody edited it.
  std::optional<QByteArray> again = encoding->Encode(*text);
  if (!again || *again != bytes) {
    *error = QStringLiteral("文件的%1文本无法原样写回").arg(encoding->Name());
    return std::nullopt;
  }
  std::vector<ReportElement> elements;
  if (!ParseReportText(*text, &elements, error)) return std::nullopt;
  return ReportDocument(std::move(*encoding), std::move(*text), std::move(elements));
}

std::optional<ReportDocument> ReportDocument::FromFile(const QString& path, QString* error) {
  QFileInfo info(path);
  if (info.isDir()) {
    *error = QStringLiteral("这是一个文件夹");
    return std::nullopt;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = file.errorString();
    return std::nullopt;
  }
  if (file.size() > kMaxReportFileBytes) {
    *error = QStringLiteral("文件大于%1字节").arg(kMaxReportFileBytes);
    return std::nullopt;
  }
  // Read one byte past the limit so that a file that grows meanwhile (or a
  // device reporting no size) is still caught.
  QByteArray bytes = file.read(kMaxReportFileBytes + 1);
  if (bytes.size() > kMaxReportFileBytes) {
    *error = QStringLiteral("文件大于%1字节").arg(kMaxReportFileBytes);
    return std::nullopt;
  }
  if (file.error() != QFileDevice::NoError) {
    *error = file.errorString();
    return std::nullopt;
  }
  std::optional<ReportDocument> document = FromBytes(bytes, error);
  if (document) document->file_name_ = path;
  return document;
}

bool ReportDocument::SetAttributeValue(int element, int attribute, const QString& value, QString* error) {
  if (element < 0 || element >= ElementCount()) {
    *error = QStringLiteral("没有对象%1").arg(element);
    return false;
  }
  std::vector<ReportAttribute>& attributes = elements_[static_cast<size_t>(element)].attributes;
  if (attribute < 0 || attribute >= static_cast<int>(attributes.size())) {
    *error = QStringLiteral("没有属性%1").arg(attribute);
    return false;
  }
  ReportAttribute& target = attributes[static_cast<size_t>(attribute)];
  if (target.value == value) return true;

  const TextEncoding& encoding = encoding_;
  std::optional<QString> escaped =
      EscapeAttributeValue(value, target.quote, [&encoding](char32_t c) { return encoding.CanEncode(c); });
  if (!escaped) {
    *error = QStringLiteral("值中有报表文件不能保存的字符");
    return false;
  }

  const qsizetype old_end = target.value_end;
  const qsizetype delta = escaped->size() - (target.value_end - target.value_start);
  text_.replace(target.value_start, target.value_end - target.value_start, *escaped);
  target.value = value;
  target.value_end = target.value_start + escaped->size();
  // Every value after the edited one moves with the text.
  for (ReportElement& e : elements_) {
    for (ReportAttribute& a : e.attributes) {
      if (a.value_start >= old_end && &a != &target) {
        a.value_start += delta;
        a.value_end += delta;
      }
    }
  }
  modified_ = true;
  return true;
}

std::optional<QByteArray> ReportDocument::ToBytes() const {
  // Loading checked that the text encodes, and edits add only characters the
  // encoding has (others become references); should it fail all the same, a
  // save must fail rather than write an empty report.
  return encoding_.Encode(text_);
}

bool ReportDocument::SaveAs(const QString& path, QString* error) {
  if (path.isEmpty()) {
    *error = QStringLiteral("没有文件名");
    return false;
  }
  if (!WriteReportFile(path, ToBytes(), error)) return false;
  file_name_ = path;
  modified_ = false;
  return true;
}

}  // namespace quorlan
