/*
 * Finds the attributes in the text of one XML start tag and prepares new values to be written into
 * it. The scan reports where each raw value lies between its quotes and which quote encloses it;
 * the escaper takes that quote so that the new text cannot end the value early. The spans are
 * offsets into the scanned text, so a replacement of different length shifts the ones after it.
 * Neither function keeps state.
 */
#include "reportdesigner/core/attribute_text.h"

namespace quorlan {
namespace {

bool IsXmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Wider than XML's own name rule: whatever is not a space or a delimiter counts.
bool IsNameChar(QChar c) {
  return !IsXmlSpace(c) && c != u'=' && c != u'/' && c != u'>' && c != u'<' && c != u'"' && c != u'\'';
}

// Characters XML 1.0 allows in a document at all.
bool IsXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

QString CharacterReference(char32_t c) { return QStringLiteral("&#%1;").arg(static_cast<uint>(c)); }

}  // namespace

// The outputs count only when the result is true, because a failure midway leaves what was found
// so far. For <a b="c"> the name is a, and b has value_start 6 and value_end 7.
bool ScanStartTag(QStringView tag, QString* name, std::vector<AttributeSpan>* attributes) {
  attributes->clear();
  const qsizetype n = tag.size();
  if (n < 3 || tag[0] != u'<' || tag[n - 1] != u'>') return false;
  qsizetype i = 1;
  while (i < n && IsNameChar(tag[i])) ++i;  // element name
  if (i == 1) return false;
  *name = tag.mid(1, i - 1).toString();
  for (;;) {
    while (i < n && IsXmlSpace(tag[i])) ++i;
    if (i >= n) return false;
    // The closing sign must be the last character of the text. A > inside a quoted value never
    // gets here, since the value loop steps over it.
    if (tag[i] == u'>') return i == n - 1;
    if (tag[i] == u'/') return i == n - 2 && tag[i + 1] == u'>';
    AttributeSpan span;
    const qsizetype name_start = i;
    while (i < n && IsNameChar(tag[i])) ++i;
    if (i == name_start) return false;
    span.name = tag.mid(name_start, i - name_start).toString();
    while (i < n && IsXmlSpace(tag[i])) ++i;
    if (i >= n || tag[i] != u'=') return false;
    ++i;
    while (i < n && IsXmlSpace(tag[i])) ++i;
    if (i >= n || (tag[i] != u'"' && tag[i] != u'\'')) return false;
    span.quote = tag[i];
    span.value_start = ++i;
    while (i < n && tag[i] != span.quote) ++i;
    if (i >= n) return false;
    // value_end is the position of the closing quote, so an empty value has equal start and end.
    span.value_end = i++;
    attributes->push_back(std::move(span));
  }
}

std::optional<QString> EscapeAttributeValue(const QString& value, QChar quote,
                                            const std::function<bool(char32_t)>& can_encode) {
  QString out;
  out.reserve(value.size());
  const qsizetype n = value.size();
  for (qsizetype i = 0; i < n; ++i) {
    char32_t c = value[i].unicode();
    if (QChar::isHighSurrogate(c)) {
      // Half a surrogate pair is no character, so the whole value is refused.
      if (i + 1 >= n || !value[i + 1].isLowSurrogate()) return std::nullopt;
      c = QChar::surrogateToUcs4(value[i], value[i + 1]);
      ++i;
    } else if (QChar::isLowSurrogate(c)) {
      return std::nullopt;
    }
    if (!IsXmlChar(c)) return std::nullopt;
    switch (c) {
      case U'&': out += QStringLiteral("&amp;"); continue;
      case U'<': out += QStringLiteral("&lt;"); continue;
      case U'>': out += QStringLiteral("&gt;"); continue;
      // Written literally, these would be turned into spaces when an XML parser normalises the
      // attribute.
      case U'\t':
      case U'\n':
      case U'\r': out += CharacterReference(c); continue;
      default: break;
    }
    // Only the enclosing quote is escaped; a ' becomes &#39;.
    if (c == quote.unicode()) {
      out += c == U'"' ? QStringLiteral("&quot;") : CharacterReference(c);
    } else if (c >= 0x80 && !can_encode(c)) {
      out += CharacterReference(c);
    } else {
      out += QString::fromUcs4(&c, 1);
    }
  }
  return out;
}

}  // namespace quorlan
