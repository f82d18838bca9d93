#include "recognition/idcard/document/kind1/nation_reread.h"

#include <algorithm>
#include <string>
#include <vector>

#include "recognition/idcard/document/card_line_record.h"
#include "recognition/idcard/document/fields/field_tables.h"
#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/fields/nation_by_glyphs.h"
#include "recognition/idcard/document/kind1/span_reread.h"
#include "recognition/idcard/postprocess/glyph_likeness.h"

namespace mirrit::idcard {
void RereadNation(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                  IdCardFields& fields) {
  const std::string text = Load(fields.nation);
  if (text.empty() || NationSpelledBy(text) >= 0) return;
  const FieldBox box = fields.nation_box, sex = fields.sex_character;
  const int32_t em = sex.bottom - sex.top;
  if (box.right <= box.left || em <= 0) return;
  // The nation is printed in the sex's rows and size. The sex line's box
  // can reach into the rows of the label column (78 rows where the sex is
  // 47) or end inside the nation's last hanzi (a 朗 ending 24 columns past
  // it, independently drawn cards of documents 1-1000): the span is read in
  // the sex's rows (3 rows of margin) and one sex height further right.
  const int32_t top = sex.top - 3, bottom = sex.bottom + 3, right = box.right + em;
  CardLineRecord again{};
  if (!ReadSpanAlone(ctx, pixels, width, height, {box.left - 2, right, top, bottom}, again)) return;
  const std::string hanzi = HanziOf(again);
  int listed = NationSpelledBy(hanzi);
  if (listed < 0) listed = NationByPlace(hanzi);
  if (listed >= 0) Store(fields.nation, NationSpelling(listed));
}

namespace {

// The sex line: the record whose rows and right end the nation's box took.
const CardLineRecord* NationLine(const CardLineRecord* records, int count, const FieldBox& box) {
  for (int i = 0; i < count; ++i) {
    const CardLineRecord& l = records[i];
    if (l.top == box.top && l.bottom == box.bottom && l.right == box.right) return &l;
  }
  return nullptr;
}

// A character's width is 0.7 to 1.3 of the sex's: narrower it may be a
// piece, wider two joined (what the span's reading cuts again).
constexpr int kLeastWidthTenths = 7, kMostWidthTenths = 13, kMostNationHanzi = 4;

}  // namespace

void NationNearestByGlyphs(const CardLineRecord* records, int count, IdCardFields& fields) {
  if (NationSpelledBy(Load(fields.nation)) >= 0) return;
  const FieldBox box = fields.nation_box, sex = fields.sex_character;
  const int32_t em = sex.right - sex.left;
  const CardLineRecord* line = box.right > box.left && em > 0 ? NationLine(records, count, box) : nullptr;
  if (line == nullptr) return;
  int first = 0;
  while (line->Has(first) && line->L(first) < box.left) ++first;
  const int end = std::min(line->Cells(), kMaxLineCharacters);
  if (first >= end || end - first > kMostNationHanzi) return;
  std::vector<PlaceCell> cells;
  for (int k = first; k < end; ++k) {
    const auto at = static_cast<std::size_t>(k);
    if (!line->Wide(k) || !line->line.has_glyph[at] || 10 * line->W(k) < kLeastWidthTenths * em ||
        10 * line->W(k) > kMostWidthTenths * em)
      return;
    cells.push_back({line->Text().substr(2 * at, 2), {}, line->line.glyphs[at], true});
  }
  const int nation = NationByGlyphs(cells, ModelGlyphLikeness());
  if (nation >= 0) Store(fields.nation, NationSpelling(nation));
}

}  // namespace mirrit::idcard
