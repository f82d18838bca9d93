/*
 * Makes the text shown for one field on each of the two fetch paths. BoundCellText settles the
 * field's state first, then cuts the text with DisplayPrefixLength to the budget ShownBytes gives
 * for the column's class. ValueCellText cuts nothing and replaces binary data by a fixed word.
 */
#include "sqltool/core/rows/cell_text.h"

namespace lunvar {
namespace {

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  // Bytes from 0xF8 up also arrive here and count as one stray byte.
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::size_t BoundChars(ColumnClass kind) { return kind == ColumnClass::kOther ? kShortBoundChars : kLongBoundChars; }

std::size_t ShownBytes(ColumnClass kind) { return kind == ColumnClass::kOther ? kShortTextBytes : kLongTextBytes; }

std::size_t DisplayPrefixLength(std::string_view text, std::size_t max_bytes) {
  std::size_t i = 0;
  std::size_t shown = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : SequenceLength(lead);
    std::size_t width = lead < 0x80 ? 1 : 2;
    // A sequence cut off at the end of the text is clamped, so the result never exceeds the text's
    // size.
    if (i + length > text.size()) length = text.size() - i;
    // Tested before advancing, so a character that does not fit is left out whole: with a budget
    // of 50, 49 ASCII letters and then a Chinese character stop at 49, since 49 + 2 is over.
    if (shown + width > max_bytes) break;
    shown += width;
    i += length;
  }
  return i;
}

std::string BoundCellText(const BoundField& field, ColumnClass kind) {
  switch (field.state) {
    case FieldState::kNull: return std::string(kNullText);
    case FieldState::kError: throw RowFetchError("Lunvar: get field data error.");
    case FieldState::kOk:
    case FieldState::kTruncated: break;
  }
  std::string text = field.text.substr(0, DisplayPrefixLength(field.text, ShownBytes(kind)));
  // Added after the cut, so the prefix is not counted: 256 shown digits give a cell of 258
  // characters.
  if (kind == ColumnClass::kBinary) text.insert(0, "0x");
  return text;
}

std::string ValueCellText(const FieldValue& value) {
  if (value.null) return std::string(kNullText);
  if (value.binary) return std::string(kBlobText);
  return value.text;
}

}  // namespace lunvar
