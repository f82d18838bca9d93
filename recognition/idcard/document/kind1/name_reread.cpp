/*
 * Looks through the stored name for a mix of two-byte and one-byte characters, and only then has
 * its span read again; every early return leaves the stored name untouched.
 */
#include "recognition/idcard/document/kind1/name_reread.h"

#include <string>

#include "recognition/idcard/document/card_line_record.h"
#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/kind1/span_reread.h"

namespace mirrit::idcard {

void RereadBrokenName(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                      IdCardFields& fields) {
  const std::string name = Load(fields.name);
  bool hanzi = false, one_byte = false;
  for (std::size_t b = 0; b < name.size(); ++b) {
    if (IsWide(name[b])) {
      hanzi = true;
      // Skips the hanzi's second byte, which would otherwise be tested as a character of its own.
      ++b;
    } else {
      one_byte = true;
    }
  }
  if (!hanzi || !one_byte) return;
  const FieldBox box = fields.name_line;
  CardLineRecord again{};
  if (!ReadSpanAlone(ctx, pixels, width, height, {box.left - 2, box.right, box.top, box.bottom}, again)) return;
  const std::string text = again.Text(), read = HanziOf(again);
  // Equal sizes mean the reading held nothing besides hanzi; at two bytes each, 4 to 8 bytes are
  // two to four of them.
  if (read.size() != text.size() || read.size() < 4 || read.size() > 8) return;
  Store(fields.name, read);
}

}  // namespace mirrit::idcard
