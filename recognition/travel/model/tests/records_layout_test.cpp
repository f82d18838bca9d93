// The records are addressed field by field by the recognisers and the
// decision code; their layout is fixed.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/model/ocr_tables.h"

namespace mirrit::travel {
namespace {

// The recogniser's and the decision code's names of the same records.
static_assert(std::is_same_v<FieldLineStats, FieldState>);
static_assert(std::is_same_v<MixedCellResult, SpanResult>);

TEST(RecordLayout, FieldOffsets) {
  const struct {
    const char* what;
    std::size_t actual;
    std::size_t expected;
  } cases[] = {
      {"CharCell", sizeof(CharCell), 18},
      {"CharCell.gap", offsetof(CharCell, gap), 12},
      {"CharCell.prepass_char", offsetof(CharCell, prepass_char), 14},
      {"CharCell.keep", offsetof(CharCell, keep), 16},
      {"CharCell.best_score", offsetof(CharCell, best_score), 16},
      {"CharCell.prepass_class", offsetof(CharCell, prepass_class), 16},
      {"CandidateList", sizeof(CandidateList), 48},
      {"LineResult.text", offsetof(LineResult, text), 256 * 12},
      {"LineResult.count", offsetof(LineResult, count), 256 * 12 + 256},
      {"LineResult.band_top", offsetof(LineResult, band_top), 256 * 12 + 256 + 4 + 28 * 4},
      {"LineResult.current", offsetof(LineResult, current), 256 * 12 + 256 + 4 + 41 * 4},
      {"LineResult.gap_memo_count", offsetof(LineResult, gap_memo_count), 256 * 12 + 256 + 4 + 41 * 4 + 3 * 48},
      {"LineWorkState decision state", offsetof(LineWorkState, cache) - offsetof(LineWorkState, quad_width), 888},
      {"ClassCacheEntry.used", offsetof(ClassCacheEntry, used), 56},
      {"FieldCell.kind", offsetof(FieldCell, kind), 0},
      {"FieldCell.top", offsetof(FieldCell, top), 2},
      {"FieldCell.width", offsetof(FieldCell, width), 12},
      {"FieldCell.extra", offsetof(FieldCell, extra), 20},
      {"FieldCell.score", offsetof(FieldCell, score), 42},
      {"SpanResult.extra", offsetof(SpanResult, extra), 42},
      {"FieldState", sizeof(FieldState), 28},
      {"RegionBox", sizeof(RegionBox), 10},
      {"TextLineChar.marks", offsetof(TextLineChar, marks), 16},
      {"TextLineChar.kind", offsetof(TextLineChar, kind), 30},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

// Every prototype row of the process's tables starts a cache line: the
// distances read a row as one line, not two; so does the Latin projection,
// read in rows of 32 bytes.
TEST(RecordLayout, PrototypeRowsStartCacheLines) {
  const OcrTables& t = Tables();
  const struct {
    const char* what;
    const void* first_row;
  } cases[] = {
      {"cluster_centres", t.cluster_centres[0]},
      {"cluster_prototypes", t.cluster_prototypes[0]},
      {"latin_prototypes", t.latin_prototypes[0]},
      {"latin_sub_prototypes", t.latin_sub_prototypes[0]},
      {"hanzi_sub_prototypes", t.hanzi_sub_prototypes[0]},
      {"latin_projection", t.trained.latin_projection[0]},
  };
  for (const auto& c : cases)
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c.first_row) % kPrototypeRowAlignment, 0u) << c.what;
}

}  // namespace
}  // namespace mirrit::travel
