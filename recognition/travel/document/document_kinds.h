// The document-kind table of the code lines: the first character of code
// line 1 (and, for visas, its second) names the kind of document, shown as
// two texts (slots 5 and 6).
#pragma once

namespace mirrit::travel {

struct DocumentKindTexts {
  const char* kind;     // GBK, e.g. "普通护照"
  const char* subkind;  // GBK, e.g. "护照页"
};

// Texts of the document whose code line 1 begins with `line` (zero-
// terminated; at least its first two bytes are looked at when present):
// "P" with any second character, "V" with one of C D E F G J L M P T U W X
// Y Z Q, or "R<". Answers false for any other beginning.
bool DocumentKindOfCodeLine(const char* line, DocumentKindTexts* texts);

}  // namespace mirrit::travel
