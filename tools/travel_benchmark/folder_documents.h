// The travel benchmark's --folder mode: every image of a folder that has a
// ".truth" file beside it is read through RecogTravelDocFile, as the host's
// file export reads it, and compared with its truth as the rendered modes
// compare: code lines (truth keys line1, line2[, line3]) for code strips,
// data pages, cards and permit code sides (kind td3, strip, td1, permit),
// and every page slot (keys slot0 .. slot16) for Chinese data pages (kind
// chinese_passport_page), a page handed to the code-line fallback being
// compared in the code-line column.
#pragma once

#include <string>

namespace mirrit::travelbench {

// Reads the folder, prints per kind the documents, the share read wholly
// exact, the mean and median time per document, a fingerprint of the
// engine's answers, the misses by frequency (up to `show` per
// kind, each "field: expected > read" with the first document it happened
// on) and, when `show` is not 0, the documents that were not exact; with
// `times`, each document's time as it is read.
// Answers 0, or 1 when the folder holds no document with a truth file.
int RunFolder(const std::string& folder, int show, bool times = false);

}  // namespace mirrit::travelbench
