#include "recognition/idcard/classifier/glyph_sampling.h"

#include <algorithm>

namespace mirrit::idcard {
using shared::Glyph;
using shared::GlyphAt;
using shared::kGlyphSampled;
using shared::kGlyphSide;

namespace {

constexpr int kMinInk = 3;

bool InRange(std::int16_t label, int first, int last) { return label >= first + 1 && label <= last + 1; }

// Source offset of sample i (0..61) over a span of `extent` = last - first:
// the first sample is the first pixel and the last sample the last.
int SampleOffset(int i, int extent) { return (31 + i * extent) / 61; }

}  // namespace

int SampleGlyph(const LabelView& labels, int first, int last, int left, int top, int right, int bottom, Glyph& glyph) {
  glyph.fill(0);
  if (bottom <= top) return 0;
  if (labels.pixels == nullptr || left < 0 || top < 0 || right >= labels.width || bottom >= labels.height) return 0;
  int ink = 0;
  for (int row = top; row <= bottom && ink < kMinInk; ++row)
    for (int col = left; col <= right; ++col)
      if (InRange(labels.At(row, col), first, last)) ++ink;
  if (ink < kMinInk) return 0;

  const int w = right - left, h = bottom - top;
  int src_cols[kGlyphSampled];
  for (int c = 0; c < kGlyphSampled; ++c) src_cols[c] = left + SampleOffset(c, w);
  // A box lower than the glyph samples its rows more than once: a row
  // sampled from the same source row as the one before is a copy of it.
  int previous_row = -1;
  for (int r = 0; r < kGlyphSampled; ++r) {
    const int src_row = top + SampleOffset(r, h);
    std::uint8_t* out = &GlyphAt(glyph, 1 + r, 1);
    if (src_row == previous_row) {
      std::copy_n(out - kGlyphSide, kGlyphSampled, out);
      continue;
    }
    previous_row = src_row;
    const std::int16_t* src = labels.pixels + src_row * labels.width;
    for (int c = 0; c < kGlyphSampled; ++c) out[c] = InRange(src[src_cols[c]], first, last) ? 1 : 0;
  }
  return 1;
}

}  // namespace mirrit::idcard
