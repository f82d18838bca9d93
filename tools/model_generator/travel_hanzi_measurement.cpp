/*
 * Draws hanzi, digits and capitals in the first hanzi font, hands each drawing to the engine's
 * mixed cell reader and tallies how often the best class stands for the drawn character.
 * ReadDrawing turns one bitmap into a label image with an ink box and line statistics, CodeOfBest
 * maps the resulting class to a code, and MeasureMixedCells compares codes. The reader works on
 * the engine's shared tables, so a model must be loaded before the call.
 */
#include "tools/model_generator/travel_hanzi_measurement.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "recognition/shared/class_code_table.h"
#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/ocr/latin_class_codes.h"
#include "recognition/travel/ocr/mixed_cell_reader.h"
#include "recognition/travel/ocr/region_field_lines.h"
#include "tools/model_generator/glyph_sample.h"
#include "tools/model_generator/travel_latin_sources.h"

namespace mirrit::modelgen {
using shared::ClassCodeTable;

namespace {

constexpr int kMargin = 3;

// The code the engine reads for a best class: a hanzi's GBK code, a Latin
// class's character.
int CodeOfBest(int cls) {
  // Latin classes occupy a block of numbers starting at kLatinClassBase, so that block is tested
  // first and shifted back to 0-based for the lookup; -1 marks a number in neither range.
  if (cls >= travel::kLatinClassBase && cls < travel::kLatinClassBase + travel::kLatinClassCount)
    return travel::LatinClassCode(cls - travel::kLatinClassBase);
  return cls >= 0 && cls < static_cast<int>(mirrit::shared::ClassCodeTable.size()) ? mirrit::shared::ClassCodeTable[cls]
                                                                                   : -1;
}

// Reads one drawing as a field cell: its best class, or nullopt when
// nothing is inked.
std::optional<int> ReadDrawing(FontFace& face, char32_t cp, const Variant& v) {
  const auto bitmap = face.Render(cp, v.style);
  if (!bitmap) return std::nullopt;
  const int width = bitmap->width + 2 * kMargin, height = bitmap->height + 2 * kMargin;
  std::vector<std::int16_t> labels(static_cast<std::size_t>(width) * height, 0);
  // The box starts inside out, so the first inked pixel sets all four sides, and right stays -1
  // when no pixel reaches the threshold.
  int left = width, right = -1, top = height, bottom = -1;
  for (int r = 0; r < bitmap->height; ++r)
    for (int x = 0; x < bitmap->width; ++x) {
      if (bitmap->pixels[static_cast<std::size_t>(r) * bitmap->width + x] < v.threshold) continue;
      // The margin shifts the ink: a bitmap 20 wide gives rows of 26, and its pixel (0, 0) lands
      // at 3 * 26 + 3 = 81.
      labels[static_cast<std::size_t>(r + kMargin) * width + x + kMargin] = 1;
      left = std::min(left, x + kMargin);
      right = std::max(right, x + kMargin);
      top = std::min(top, r + kMargin);
      bottom = std::max(bottom, r + kMargin);
    }
  if (right < 0) return std::nullopt;
  const int w = right - left + 1, h = bottom - top + 1;
  // The strip's statistics as a line of such characters gives them.
  travel::FieldLineStats stats{.estimated_width = w,
                               .largest_width = w,
                               .mean_height = h,
                               .last_width = w,
                               .narrow_flag = 0,
                               .wide_flag = 0,
                               .reserved = 0};
  travel::MixedCellResult result{};
  travel::RecogMixedCell(labels.data(), width, height, 0, 0, left, top, right, bottom, &stats, &result, 0);
  return result.cls[0];
}

}  // namespace

MixedMeasurement MeasureMixedCells(const std::vector<int>& hanzi_classes, const std::vector<Variant>& variants) {
  MixedMeasurement m;
  auto face = FontFace::Open(HanziFont().path, HanziFont().index);
  // Without the font the counts stay 0, and both top-one rates then report 0.
  if (!face) return m;
  for (int c : hanzi_classes) {
    const char32_t cp = CodepointOfClass(c);
    bool missed = false;
    for (const Variant& v : variants) {
      const auto best = ReadDrawing(*face, cp, v);
      if (!best) continue;
      ++m.hanzi;
      // Codes are compared, not class numbers, so another class that stands for the same character
      // counts as right.
      const bool right = CodeOfBest(*best) == mirrit::shared::ClassCodeTable[c];
      m.hanzi_correct += right;
      missed = missed || !right;
    }
    if (missed) m.missed.push_back(c);
  }
  for (int c = 0; c < travel::kLatinClassCount; ++c) {
    if (!IsCodeLineClass(c) || c == 27) continue;  // digits and capitals
    for (const Variant& v : variants) {
      const auto best = ReadDrawing(*face, static_cast<char32_t>(travel::LatinClassCode(c)), v);
      if (!best) continue;
      ++m.latin;
      m.latin_correct += CodeOfBest(*best) == travel::LatinClassCode(c);
    }
  }
  return m;
}

}  // namespace mirrit::modelgen
