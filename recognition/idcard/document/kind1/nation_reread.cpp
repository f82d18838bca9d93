#include "recognition/idcard/document/kind1/nation_reread.h"

#include <algorithm>
#include <string>

#include "recognition/idcard/document/card_line_record.h"
#include "recognition/idcard/document/fields/field_tables.h"
#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/kind1/span_reread.h"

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

}  // namespace mirrit::idcard
