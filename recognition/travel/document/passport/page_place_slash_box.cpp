// A place whose first boxes took in its slash: what the reader read as
// hanzi after such a box is its pinyin print.
#include <algorithm>
#include <cstddef>
#include <utility>

#include "recognition/travel/document/passport/page_labelled_fields_internal.h"

namespace mirrit::travel::labelled {
namespace {

// A box this many tenths of a glyph height wide holds more than two
// hanzi and the gap between them: a province's hanzi (at most three) with
// the slash after them, or all three of 内蒙古 and 黑龙江.
constexpr int kSlashBoxTenths = 24;

}  // namespace

bool DropPinyinReadAsHanziAfterSlashBox(Piece& p) {
  if (p.chars.size() < 2 || p.boxes.size() < p.chars.size() || p.candidates.size() < p.chars.size()) return false;
  if (std::any_of(p.chars.begin(), p.chars.end(), [](const auto& c) { return c.first == '/'; })) return false;
  const int glyph = p.Height() - 6;  // the piece's rows reach three past its ink
  if (glyph <= 0) return false;
  std::size_t wide = p.chars.size();
  for (std::size_t k = 0; k + 1 < p.chars.size() && !IsAscii(p.chars[k].first); ++k)
    if (10 * (p.boxes[k].right - p.boxes[k].left + 1) >= kSlashBoxTenths * glyph) {
      wide = k;
      break;
    }
  if (wide + 1 >= p.chars.size()) return false;
  Piece kept = p;
  kept.chars.resize(wide + 1);
  kept.candidates.resize(wide + 1);
  kept.boxes.resize(wide + 1);
  bool dropped = false;
  for (std::size_t k = wide + 1; k < p.chars.size(); ++k) {
    if (!IsAscii(p.chars[k].first)) {
      dropped = true;
      continue;
    }
    kept.chars.push_back(p.chars[k]);
    kept.candidates.push_back(p.candidates[k]);
    kept.boxes.push_back(p.boxes[k]);
  }
  if (!dropped) return false;
  kept.text.clear();
  for (const auto& c : kept.chars) Append(kept.text, c.first);
  p = std::move(kept);
  return true;
}

}  // namespace mirrit::travel::labelled
