#include "recognition/idcard/document/kind1/span_reread.h"

#include <algorithm>
#include <string>

#include "recognition/idcard/segmentation/line_reader.h"

namespace mirrit::idcard {

bool ReadSpanAlone(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height, FieldBox span,
                   CardLineRecord& record) {
  span.left = std::max(span.left, 0);
  span.top = std::max(span.top, 0);
  span.right = std::min(span.right, width - 1);
  span.bottom = std::min(span.bottom, height - 1);
  if (span.right <= span.left || span.bottom <= span.top) return false;
  LineReadingState& line = ctx.segmentation.line;
  const LineReadingState was = line;
  line.line_height_estimate = span.bottom - span.top + 1;
  record = CardLineRecord{};
  const bool read =
      ReadIdLine(ctx.segmentation, pixels, width, height, span.left, span.top, span.right, span.bottom, record.line) == 0;
  line = was;
  return read;
}

std::string HanziOf(const CardLineRecord& record) {
  std::string hanzi;
  const std::string text = record.Text();
  for (int k = 0; record.Has(k); ++k)
    if (record.Wide(k)) hanzi += text.substr(2 * static_cast<std::size_t>(k), 2);
  return hanzi;
}

}  // namespace mirrit::idcard
