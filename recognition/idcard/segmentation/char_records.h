// The character records of a text line being segmented: the list the
// decisions append to, the running line statistics they compare with, and
// the candidate lists of a classified box.
#pragma once

#include <array>
#include <cstdint>

#include "recognition/shared/glyph_types.h"

namespace mirrit::idcard {

inline constexpr int kMaxCharRecords = 256;
inline constexpr int kCandidateCount = 10;
// Score of a box that could not be classified.
inline constexpr int kUnclassifiedScore = 500;

// One character of the line, in label-image coordinates. Scores are
// distances (lower is better), saturated to the 16-bit range.
struct CharRecord {
  uint16_t top = 0;
  uint16_t left = 0;
  uint16_t height = 0;
  uint16_t width = 0;
  std::array<int16_t, kCandidateCount> classes{};
  std::array<int16_t, kCandidateCount> scores{};
  // The glyph vector the candidates were measured from, when the full
  // classifier made one: a listed word can weigh a character the
  // candidates lack against the glyph itself.
  shared::GlyphVector glyph{};
  bool has_glyph = false;
};

// The line's records in reading order. Appends stop at kMaxCharRecords.
struct CharRecordList {
  std::array<CharRecord, kMaxCharRecords> records{};
  int count = 0;

  void Clear() { count = 0; }
  bool Full() const { return count >= kMaxCharRecords; }
  // The k-th record from the end (1 = last); nullptr when there is none.
  const CharRecord* FromEnd(int k) const {
    return k >= 1 && k <= count ? &records[static_cast<std::size_t>(count - k)] : nullptr;
  }
};

// Candidates filled by the classifiers, best first. The five further values
// are set to kUnclassifiedScore after an alphanumeric-only classification.
struct CandidateBlock {
  std::array<int, kCandidateCount> classes{};
  std::array<int, kCandidateCount> scores{};
  std::array<int, 5> further{};
};

// What the box routines hand their callers.
struct BoxResult {
  int best_score = kUnclassifiedScore;
  std::array<int, kCandidateCount> classes{};
  std::array<int, kCandidateCount> scores{};
  bool classified = false;
  shared::GlyphVector vector{};  // meaningful when has_vector
  bool has_vector = false;
};

// Running statistics of the line, reset by the hub at the start of a line.
struct LineStatistics {
  int hanzi_width = 0;
  int hanzi_height = 0;
  int alpha_width = 0;
  int alpha_height = 0;
  int zero_width = 0;
};

}  // namespace mirrit::idcard
