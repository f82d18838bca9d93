// State of the line being read: the line globals the document layer sets,
// the label image of the current sub-line, the character records with the
// line statistics, the candidate block, the per-line digit templates and
// the classification seam. Rebuilt for every line.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "recognition/idcard/classifier/classifier_context.h"
#include "recognition/shared/glyph_types.h"
#include "recognition/idcard/segmentation/char_records.h"
#include "recognition/idcard/segmentation/hub_state.h"

namespace mirrit::idcard {

class BoxClassifier;

// Mean glyph vector and sample count of each digit learned on the line.
struct DigitTemplates {
  std::array<shared::GlyphVector, 10> means{};
  std::array<int, 10> samples{};
  void Clear() {
    for (shared::GlyphVector& m : means) m.fill(0);
    samples.fill(0);
  }
};

struct LineReadingState {
  // Line globals: index of the current line (0 = the card's first), the
  // last line index, lines accepted so far, and the height of the last
  // accepted line.
  int line_index = 0;
  int last_line_index = 0;
  int accepted_lines = 0;
  int line_height_estimate = 0;
  // Whether the line read is where a front prints its name: touching print
  // there is also cut at the name's pitch.
  bool name_line = false;
  // Whether the line read is a newer front's sex line, the nation at its
  // end.
  bool nation_line = false;
  // Whether the line read is one of a newer front's address lines, whose
  // wrapped end may be a house number and its 号 run together.
  bool address_line = false;
  // Whether the line read may be a validity line (a kind-1 front's line
  // after its birth, a newer back's validity line): its digits are settled
  // by their shape as an address's are once the line reads as a date.
  bool date_line = false;
  // Whether the line read is a newer back's issuing authority, the place
  // before its 公安 set at the line's pitch.
  bool authority_line = false;
  // Whether the line just read held, before its candidates were reranked,
  // a record where a house or room number stands read as a hanzi poorly
  // (number_cells_in_doubt.h): a kind-1 line is then read again as
  // an address.
  bool number_cell_in_doubt = false;

  // Label image of the current sub-line (borrowed; 1-pixel border).
  const int16_t* labels = nullptr;
  int label_width = 0;
  int label_height = 0;

  CharRecordList records;
  LineStatistics stats;
  CandidateBlock candidates;
  DigitTemplates templates;
  HubState hub;

  // What the classifiers read; kept current from the fields above.
  ClassifierContext classifier_context;
  // nullptr means ModelBoxClassifier().
  const BoxClassifier* classifier = nullptr;
  // Glyph classifications since the line began.
  int classifications = 0;
  // The best classes of the line read before this one on the card, which
  // an address may go on from (touching_print_words.h).
  std::vector<int> previous_classes;
};

}  // namespace mirrit::idcard
