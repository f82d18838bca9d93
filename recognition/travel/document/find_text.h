// Search in the two-byte character codes the region recognisers deliver: a
// Chinese character is its GBK byte pair, an ASCII character is written
// twice ("EEMM" stands for "EM").
#pragma once

namespace mirrit::travel {

// Byte offset of the first occurrence of `pattern` in `codes`, or -1 when
// there is none. Both are zero-terminated; `codes` is walked one two-byte
// code at a time. ASCII codes match regardless of case; Chinese codes must
// be equal. A pattern shorter than 2 or longer than 120 bytes finds nothing.
int FindTextIgnoreCase(const char* codes, const char* pattern);

}  // namespace mirrit::travel
