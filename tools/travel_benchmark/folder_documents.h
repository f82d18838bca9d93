// The travel benchmark's --folder mode: every image of a folder that has a
// ".truth" file beside it is read through RecogTravelDocFile, as the host's
// file export reads it, and compared with its truth as the rendered modes
// compare: code lines (truth keys line1, line2[, line3]) for code strips,
// data pages, cards and permit code sides (kind td3, strip, td1, permit),
// and every page slot (keys slot0 .. slot16) for Chinese data pages (kind
// chinese_passport_page), a page handed to the code-line fallback being
// compared in the code-line column.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "recognition/travel/document/travel_doc_engine.h"

namespace mirrit::travelbench {

// A document's truth file: "key=value" lines.
using Truth = std::map<std::string, std::string>;

// The truth beside an image, when it is of a kind this mode compares
// ("kind" one of td3, strip, td1, permit, chinese_passport_page).
std::optional<Truth> ReadTruth(const std::string& path);

// The engine kind a document of truth kind `kind` is read as.
int EngineKind(const std::string& kind);

// One field of a document compared with its truth.
struct FieldCheck {
  std::string field;  // "slot5", "slot5 (fallback)", "line2"
  std::string want;
  std::string got;  // "(result N)" when the engine answered N, not 0
  bool right = false;
};

// Every field of the truth compared with the engine's answer `result` and
// `slots` for that document.
std::vector<FieldCheck> CompareWithTruth(const Truth& truth, int result, const travel::TravelDocSlots& slots);

// Reads the folder, prints per kind the documents, the share read wholly
// exact, the mean and median time per document, a fingerprint of the
// engine's answers, the misses by frequency (up to `show` per
// kind, each "field: expected > read" with the first document it happened
// on) and, when `show` is not 0, the documents that were not exact; with
// `times`, each document's time as it is read.
// Answers 0, or 1 when the folder holds no document with a truth file.
int RunFolder(const std::string& folder, int show, bool times = false);

}  // namespace mirrit::travelbench
