// Splitting a script into the batches that are sent to the server one by one.
//
// A batch ends at a line that, trimmed of blanks and control characters,
// reads GO in any letter case; that line belongs to no batch. "GO 5", "GO;"
// or GO followed by a comment do not separate batches and stay in the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lunvar {

// Breaks `text` into lines the way a string list takes a whole text: a line
// ends at CR, at LF or at CR LF; a line break at the very end adds no empty
// line. The returned views point into `text`.
std::vector<std::string_view> SplitLines(std::string_view text);

// The batches of `script`, in order. Each batch is its lines, every one
// followed by CR LF; a batch whose text is only blanks is left out.
std::vector<std::string> SplitBatches(std::string_view script);

// True when `line` is a batch separator.
bool IsGoLine(std::string_view line);

}  // namespace lunvar
