// Test support for reading sets of independently drawn documents: a set is
// documents `first` to `first + count - 1` of one kind, written into a
// folder as the renderer's command writes them, their values printed in the
// face each seed picks or in one face forced for the whole set.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tools/independent_renderer/document_writer.h"
#include "tools/independent_renderer/memory_reuse.h"
#include "tools/independent_renderer/typeset.h"

namespace mirrit::indep::testing {

// The face a set is forced into: the serif bold cut, whose values the
// engine's own renderers never draw (the card renderer draws a card's
// digits in its ASCII face) and which most misses of independent cards
// are printed in.
inline constexpr const char* kSerifBold = "noto-serif-cjk-bold";

// Image paths of the set; empty when `face` is not installed or a document
// could not be written. `face` "" draws every face; `varied` draws each
// document's print variety.
inline std::vector<std::string> WriteSet(FontCatalogue& fonts, const std::string& kind, std::uint64_t first, int count,
                                         const std::string& face, const std::string& folder, bool varied = false) {
  std::vector<std::string> paths;
  KeepFreedSheetsForReuse();
  if (!fonts.ForceValueFace(face)) return paths;
  for (int n = 0; n < count; ++n) {
    const std::string path = WriteDocument(fonts, kind, first + static_cast<std::uint64_t>(n), folder, varied);
    if (path.empty()) {
      paths.clear();
      break;
    }
    paths.push_back(path);
  }
  fonts.ForceValueFace("");
  return paths;
}

// The face a document's values are printed in: the start of its truth's
// "print" line ("FACE+WEIGHT/LABEL FACE" on cards, "FACE/LABEL FACE" on
// pages).
inline std::string ValueFace(const std::string& truth_path) {
  std::ifstream in(truth_path);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("print=", 0) == 0) return line.substr(6, line.find_first_of("+/", 6) - 6);
  return {};
}

}  // namespace mirrit::indep::testing
