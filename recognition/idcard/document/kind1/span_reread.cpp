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

int ReadPieceAlone(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height, FieldBox piece,
                   CardLineRecord& record) {
  piece.left = std::max(piece.left, 0);
  piece.top = std::max(piece.top, 0);
  piece.right = std::min(piece.right, width - 1);
  piece.bottom = std::min(piece.bottom, height - 1);
  record = CardLineRecord{};
  if (piece.right <= piece.left || piece.bottom <= piece.top) return 0;
  LineReadingState& line = ctx.segmentation.line;
  const LineReadingState was = line;
  line.line_height_estimate = piece.bottom - piece.top + 1;
  const int read = ReadIdPiece(ctx.segmentation, pixels, width, height, piece.left, piece.top, piece.right,
                               piece.bottom, record.line);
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
