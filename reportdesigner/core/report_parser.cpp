#include "reportdesigner/core/report_parser.h"

#include "reportdesigner/core/attribute_text.h"

#include <QXmlStreamReader>

namespace quorlan {
namespace {

// Builds the element for the start tag the reader stands on; the tag's text
// ends at `tag_end` in `text`. False when the tag's own text does not list
// the attributes the reader reports.
bool ReadStartTag(const QString& text, qsizetype tag_end, const QXmlStreamReader& reader, ReportElement* element) {
  if (tag_end <= 0 || tag_end > text.size() || text[tag_end - 1] != u'>') return false;
  const qsizetype tag_start = text.lastIndexOf(u'<', tag_end - 1);
  if (tag_start < 0) return false;
  QString name;
  std::vector<AttributeSpan> spans;
  if (!ScanStartTag(QStringView(text).mid(tag_start, tag_end - tag_start), &name, &spans)) return false;
  if (name != reader.qualifiedName()) return false;

  element->tag = name;
  size_t next = 0;
  for (const QXmlStreamAttribute& attribute : reader.attributes()) {
    if (attribute.isDefault()) continue;  // supplied by a DTD, not in the tag
    if (next >= spans.size() || spans[next].name != attribute.qualifiedName()) return false;
    const AttributeSpan& span = spans[next++];
    element->attributes.push_back(ReportAttribute{
        .name = span.name,
        .value = attribute.value().toString(),
        .value_start = tag_start + span.value_start,
        .value_end = tag_start + span.value_end,
        .quote = span.quote,
    });
  }
  return next == spans.size();
}

}  // namespace

bool ParseReportText(const QString& text, std::vector<ReportElement>* elements, QString* error) {
  elements->clear();
  QXmlStreamReader reader(text);
  reader.setNamespaceProcessing(false);
  std::vector<int> open;
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::DTD && !reader.entityDeclarations().isEmpty()) {
      // Markup that comes from an entity is not in the file's own text, where
      // edits are made; reports never declare entities.
      *error = QStringLiteral("文件声明了实体（第%1行）").arg(reader.lineNumber());
      return false;
    }
    if (token == QXmlStreamReader::StartElement) {
      ReportElement element;
      if (!ReadStartTag(text, static_cast<qsizetype>(reader.characterOffset()), reader, &element)) {
        *error = QStringLiteral("第%1行第%2列的开始标记无法读取")
                     .arg(reader.lineNumber())
                     .arg(reader.columnNumber());
        return false;
      }
      const int index = static_cast<int>(elements->size());
      element.parent = open.empty() ? -1 : open.back();
      if (element.parent >= 0) (*elements)[static_cast<size_t>(element.parent)].children.push_back(index);
      elements->push_back(std::move(element));
      open.push_back(index);
    } else if (token == QXmlStreamReader::EndElement) {
      if (!open.empty()) open.pop_back();
    }
  }
  if (reader.hasError()) {
    *error = QStringLiteral("不是格式正确的XML文件（第%1行第%2列：%3）")
                 .arg(reader.lineNumber())
                 .arg(reader.columnNumber())
                 .arg(reader.errorString());
    return false;
  }
  if (elements->empty() || elements->front().tag != QLatin1String(kReportRootTag)) {
    *error = QStringLiteral("不是报表文件：根元素不是%1").arg(QLatin1String(kReportRootTag));
    return false;
  }
  return true;
}

}  // namespace quorlan
