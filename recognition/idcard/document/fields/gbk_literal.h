// The field rules' own short texts ("住址", "男", "年" ...) are written in
// the sources as UTF-8 and compared with GBK card text. GbkOf gives the GBK
// bytes of such a literal, converted once and kept for the process.
#pragma once

namespace mirrit::idcard {

// GBK of a UTF-8 string literal (zero-terminated, valid for the process).
// Only for literals: the result is kept per address of the argument.
const char* GbkOf(const char* utf8_literal);

}  // namespace mirrit::idcard
