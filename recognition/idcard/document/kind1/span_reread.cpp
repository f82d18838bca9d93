/*
 * Boxes of the page are read again as lines of their own: each is clamped, then read while the
 * shared state in ctx.segmentation.line holds that box's height. The two reads differ in the
 * reader called and in what becomes of the record when the box misses the page.
 */
#include "recognition/idcard/document/kind1/span_reread.h"

#include <algorithm>
#include <string>

#include "recognition/idcard/segmentation/line_reader.h"

namespace mirrit::idcard {

namespace {

// The box clamped to the page; false when nothing of it is left.
bool ClampToPage(FieldBox& box, int32_t width, int32_t height) {
  box.left = std::max(box.left, 0);
  box.top = std::max(box.top, 0);
  box.right = std::min(box.right, width - 1);
  box.bottom = std::min(box.bottom, height - 1);
  // Edges are inclusive, yet a box one pixel wide or high is refused too: 99..120 on a page 100
  // wide becomes 99..99.
  return box.right > box.left && box.bottom > box.top;
}

// Runs `read` with the line reader's height estimate set to the box's and
// puts the line reader's state back afterwards.
template <typename Read>
auto WithLineHeightOf(IdCardEngineContext& ctx, const FieldBox& box, Read read) {
  LineReadingState& line = ctx.segmentation.line;
  // The whole state is copied, so whatever else the read changes in it is undone as well.
  const LineReadingState was = line;
  // Rows 10..41 give 32.
  line.line_height_estimate = box.bottom - box.top + 1;
  const auto result = read();
  line = was;
  return result;
}

}  // namespace

bool ReadSpanAlone(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height, FieldBox span,
                   CardLineRecord& record) {
  // On this return the caller's record keeps its old contents.
  if (!ClampToPage(span, width, height)) return false;
  record = CardLineRecord{};
  return WithLineHeightOf(ctx, span, [&] {
    return ReadIdLine(ctx.segmentation, pixels, width, height, span.left, span.top, span.right, span.bottom,
                      record.line) == 0;
  });
}

int ReadPieceAlone(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height, FieldBox piece,
                   CardLineRecord& record) {
  // Cleared before the clamp, so a return of 0 there leaves an empty record.
  record = CardLineRecord{};
  if (!ClampToPage(piece, width, height)) return 0;
  return WithLineHeightOf(ctx, piece, [&] {
    return ReadIdPiece(ctx.segmentation, pixels, width, height, piece.left, piece.top, piece.right, piece.bottom,
                       record.line);
  });
}

std::string HanziOf(const CardLineRecord& record) {
  std::string hanzi;
  const std::string text = record.Text();
  // Every cell takes two bytes of the text, one-byte characters included, so cell 3 starts at byte
  // 6.
  for (int k = 0; record.Has(k); ++k)
    if (record.Wide(k)) hanzi += text.substr(2 * static_cast<std::size_t>(k), 2);
  return hanzi;
}

}  // namespace mirrit::idcard
