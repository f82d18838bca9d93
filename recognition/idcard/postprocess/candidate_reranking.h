// Re-ranking the candidates of a recognised line: class priors folded into
// each score, context preferences, repeated classes removed, and neighbours
// favouring each other's candidates when the pair dictionary lists them.
#pragma once

#include <array>
#include <span>

#include "recognition/idcard/postprocess/line_characters.h"
#include "recognition/idcard/postprocess/pair_dictionary.h"

namespace mirrit::idcard {

// Entries of a working list; the end is marked by the class -1.
inline constexpr int kWorkingListSize = kCandidateCount;

struct WorkingList {
  std::array<int, kWorkingListSize> classes{};
  std::array<int, kWorkingListSize> scores{};
  std::array<bool, kWorkingListSize> favoured{};
};

// The previous and current character's lists while a line is re-ranked.
struct PairStepLists {
  WorkingList previous;
  WorkingList current;
};

// Keeps the first occurrence of every class among the first 9 entries, in
// order, and ends the list with -1. Answers the number kept.
int DedupeCandidates(int* classes, int* scores);

// Number of entries before the end mark.
int WorkingListLength(const WorkingList& list);

// Neighbours favour each other's candidates listed in the pair dictionary.
void FavourListedPairs(PairStepLists& lists, const PairDictionaryView& pairs);

// Moves the current list to the previous one, installs `next` as the current
// list, clears the favoured marks and, for index > 0, runs the pair step and
// sorts both lists.
void StartPairStep(PairStepLists& lists, int index, const WorkingList& next, const PairDictionaryView& pairs);

// Re-ranks every character of the line in place (classes and scores 0..8;
// entry 9 is left alone). Scores come out on the re-ranked scale.
void RerankLineCandidates(std::span<CharRecord> line, const LinePostState& state, const PairDictionaryView& pairs);
void RerankLineCandidates(std::span<CharRecord> line, const LinePostState& state);

}  // namespace mirrit::idcard
