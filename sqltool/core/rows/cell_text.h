// Display text of one field of a fetched row.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sqltool/core/session/result_rows.h"

namespace lunvar {

// Cell text of a NULL value, on both paths.
inline constexpr std::string_view kNullText = "NULL";
// Cell text of binary data on the field-by-field path.
inline constexpr std::string_view kBlobText = "(Blob)";

// Longest shown text, counted in bytes of its GBK form: of text and binary
// columns, and of every other column.
inline constexpr std::size_t kLongTextBytes = 256;
inline constexpr std::size_t kShortTextBytes = 50;
// Characters bound per column on the bound path: one more than is shown, so
// that the driver's own truncation never decides what is cut.
inline constexpr std::size_t kLongBoundChars = 257;
inline constexpr std::size_t kShortBoundChars = 51;

std::size_t BoundChars(ColumnClass kind);
std::size_t ShownBytes(ColumnClass kind);

// Length in bytes of the longest prefix of the UTF-8 `text` whose GBK form
// is at most `max_bytes` long, ending at a character boundary. Non-ASCII
// characters count two bytes, as in GBK.
std::size_t DisplayPrefixLength(std::string_view text, std::size_t max_bytes);

// The cell text of a bound field of a column of class `kind`: NULL as
// "NULL", binary as "0x" and its hexadecimal digits, long values cut.
// Throws RowFetchError "Lunvar: get field data error." for a field in error.
std::string BoundCellText(const BoundField& field, ColumnClass kind);

// The cell text of a field read on its own: "NULL", "(Blob)" or the text.
std::string ValueCellText(const FieldValue& value);

}  // namespace lunvar
