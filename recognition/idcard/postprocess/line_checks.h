// Checks over a recognised line that help the line flows decide what it is:
// the ID number, noise, or text; and the trimming of the number line to 15
// or 18 characters.
#pragma once

#include <span>

#include "recognition/idcard/postprocess/line_characters.h"

namespace mirrit::idcard {

// 1 when the line looks like the 15- or 18-character ID number, else 0.
// Characters a short line lacks count as absent: tests that read them fail.
int IsNumberLine(std::span<const CharRecord> line, const LinePostState& state);

// -1 when the line is noise, else 0.
int IsJunkLine(std::span<const CharRecord> line, const LinePostState& state);

// Number of characters whose best score exceeds `limit`.
int CountScoresAbove(std::span<const CharRecord> line, int limit);

// Cuts the number line (records[0 .. *count - 1]) down to 15 or 18
// characters, moving records in place; *count is updated. `capacity` is the
// room of `records`: a line that needs one more record than it has for the
// copy of its last character is left as it is when there is no room.
void TrimNumberLine(CharRecord* records, int* count, int capacity, const LinePostState& state);

}  // namespace mirrit::idcard
