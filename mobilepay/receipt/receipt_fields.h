// Field extraction and formatting shared by the sale and refund receipts.
// Widths count bytes, so a GBK character takes two columns, as on the
// receipt printer.
#pragma once

#include <string>
#include <string_view>

#include "mobilepay/protocol/answer_layout.h"
#include "mobilepay/protocol/request.h"

namespace zenoby {

// The `length` bytes of `text` from `offset`, cut at the end of `text`;
// empty when `offset` lies beyond it.
std::string_view FieldAt(std::string_view text, std::size_t offset, std::size_t length);

// The same for a field of a fixed text layout.
inline std::string_view Take(std::string_view text, TextField field) {
  return FieldAt(text, field.offset, field.length);
}

// `text` without leading and trailing spaces.
std::string_view TrimSpaces(std::string_view text);

// `text` right-aligned in `width` bytes (printf's "%<width>s").
std::string RightAlign(std::string_view text, std::size_t width);

// A fen amount field as yuan with two decimals, right-aligned in 12 columns
// ("%12.2f"). Leading spaces are skipped; a field that does not start with a
// number counts as 0.
std::string FormatAmount(std::string_view fen_field);

// "YYYY/MM/DD HH:MM:SS" from 8 date digits and 6 time digits; missing digits
// leave their places empty.
std::string FormatDateTime(std::string_view date, std::string_view time);

// GBK title of a receipt for the answer's two-character channel code.
std::string ReceiptTitle(TransactionKind kind, std::string_view channel);

}  // namespace zenoby
