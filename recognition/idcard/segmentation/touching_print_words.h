// The listed words a line spells, weighed for the hypotheses of touching
// print: how far the line's first characters spell an address's places, a
// bureau or a two-character surname (postprocess/listed_word_reach.h) when
// a span of its records is read as a cutting's cells instead. The line read
// before on the card is kept in ctx.line.previous_classes, so that an
// address goes on from its first line.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "recognition/idcard/postprocess/place_reading.h"
#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// One cell of a hypothesis: its candidates, best first, and its last
// column.
struct WordCell {
  const int* classes = nullptr;  // kCandidateCount of them
  int right = 0;
};

class SpanWordReach {
 public:
  // Records first..last of ctx.line.records are the span hypotheses
  // replace.
  SpanWordReach(const SegmentationContext& ctx, int first, int last);

  // The last column of the listed words the line spells with `cells` in
  // the span's place; -1 when its first characters spell none.
  int Column(const std::vector<WordCell>& cells);
  // The same for the records as they are.
  int CurrentColumn();

 private:
  const SegmentationContext& ctx_;
  int first_, last_;
  std::vector<PlaceCell> before_;
  std::map<std::string, int> known_;  // reach (cells) by the hypothesis' text
};

// How many of the line's first records spell listed words as read.
int ListedWordRecords(const SegmentationContext& ctx);

// The records of a label leading the line (where its listed words would
// start); 0 when none leads it.
int LeadingLabelRecords(const SegmentationContext& ctx);

// Keeps the line just read as the one the next line may go on from.
void KeepLineForWords(LineReadingState& line);

}  // namespace mirrit::idcard
