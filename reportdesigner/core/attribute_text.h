// The text between the quotes of an XML attribute: finding it in a start tag
// and writing a new value into it.
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace quorlan {

// Where one attribute sits in a start tag. Offsets count UTF-16 units from
// the start of the tag; the value span excludes the quotes.
struct AttributeSpan {
  QString name;
  qsizetype value_start = 0;
  qsizetype value_end = 0;
  QChar quote;
};

// Reads the element name and lists the attributes of `tag`, a whole start
// tag from '<' through '>' that an XML reader has already found well formed,
// in document order. Returns false when `tag` does not have the shape of a
// start tag.
bool ScanStartTag(QStringView tag, QString* name, std::vector<AttributeSpan>* attributes);

// Writes `value` as attribute text for an attribute delimited by `quote` so
// that an XML reader gives back exactly `value`: markup characters, the quote,
// tabs and line breaks become references, and so does every character that
// `can_encode` says the file's encoding lacks. Returns nullopt when `value`
// holds a character XML cannot carry (control characters, lone surrogates).
std::optional<QString> EscapeAttributeValue(const QString& value, QChar quote,
                                            const std::function<bool(char32_t)>& can_encode);

}  // namespace quorlan
