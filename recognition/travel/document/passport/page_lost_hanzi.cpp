// Hanzi of a name the reader lost or took for Latin letters, put back as
// hanzi of no candidates for the spelling by pinyin to fill in.
#include "recognition/travel/document/passport/page_labelled_fields_internal.h"

#include "recognition/travel/document/passport/page_labelled_fields.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "recognition/shared/chinese_surnames.h"
#include "recognition/shared/common_given_name_hanzi.h"
#include "recognition/travel/document/dates/issue_by_expiry.h"
#include "recognition/travel/document/passport/code_name_match.h"
#include "recognition/travel/document/passport/hanzi_readings.h"
#include "recognition/travel/document/passport/name_glyph_candidates.h"
#include "recognition/travel/document/passport/name_spelling.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/passport/page_layout.h"
#include "recognition/travel/document/passport/pinyin_syllables.h"
#include "recognition/travel/document/passport/province_names.h"
#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/region_recognisers.h"

namespace mirrit::travel::labelled {

// Hanzi of a name the reader lost, put back. Heavy print joins two hanzi
// (春婷) and the reader reads the pair as one glyph boxed as the right one
// alone; blurred print leaves a hanzi unread (梓琳 read 梓, its box and
// the slash's forty columns apart) or reads one as a Latin letter (雪 as
// Q). The name then has fewer hanzi than its pinyin (the code line's) has
// syllables, and inked columns a hanzi wide lie unread before its first
// box, between two of its boxes or between its last and the slash (the
// first Latin letter when no slash was read). Each
// such gap goes back as a hanzi of no candidates, and a letter a hanzi
// wide before the slash as one too, for WidenName to give them those their
// pinyin calls for, when that makes the name's hanzi as many as its
// syllables. The places put back (none when nothing was).
std::vector<bool> RestoreLostHanzi(Piece& p, const std::string& name, const PageLayout& layout) {
  const std::size_t end = HanziPartEnd(p);
  if (end == 0 || p.boxes.size() < p.chars.size() || p.candidates.size() < p.chars.size()) return {};
  const bool slash = end < p.chars.size() && p.chars[end].first == '/';
  const int glyph_height = NameGlyphHeight(p, end);
  if (glyph_height <= 0) return {};
  // A gap holds a lost hanzi when it is half a glyph wide or more, no
  // wider than a glyph and a half, and inked over a third of a glyph.
  auto lost_in = [&](int left, int right) {
    const int span = right - left + 1;
    if (2 * span < glyph_height) return 0;
    if (2 * span > 3 * glyph_height) return -1;
    const std::vector<int> ink = layout.ColumnInks(layout.work, left, right, p.first, p.last);
    const auto inked = std::count_if(ink.begin(), ink.end(), [](int v) { return v > 1; });
    return 3 * inked >= glyph_height ? 1 : 0;
  };
  std::vector<std::pair<uint16_t, int>> chars;
  std::vector<HanziCandidates> candidates;
  std::vector<RegionBox> boxes;
  std::vector<bool> restored;
  auto put_back = [&](int left, int right) {
    RegionBox box = p.boxes[0];
    box.left = static_cast<int16_t>(left);
    box.right = static_cast<int16_t>(right);
    // A hanzi's place until its candidates are known.
    chars.emplace_back(kUnknownHanzi, left);
    candidates.push_back(HanziCandidates{});
    boxes.push_back(box);
    restored.push_back(true);
  };
  // Without a slash read, the gap before the first Latin letter counts
  // too: a hanzi lost there (新英/XINYING read 新WINYNG) leaves the slash's
  // place and its own unread.
  const bool latin_after = end < p.chars.size();
  int from = p.left;
  for (std::size_t k = 0; k <= end; ++k) {
    if (k == end && !slash && !latin_after) break;
    const RegionBox& box = p.boxes[k];
    const int lost = lost_in(from, box.left - 2);
    if (lost < 0) return {};
    if (lost > 0) put_back(from, box.left - 2);
    if (k == end) break;
    if (IsAscii(p.chars[k].first)) {
      if (5 * (box.right - box.left + 1) < 3 * glyph_height) return {};
      put_back(box.left, box.right);
    } else {
      chars.push_back(p.chars[k]);
      candidates.push_back(p.candidates[k]);
      boxes.push_back(box);
      restored.push_back(false);
    }
    from = box.right + 2;
  }
  const auto syllables = static_cast<std::size_t>(std::max(FewestPinyinSyllables(name), 0));
  // A hanzi cut in two, with a hanzi too many: its halves joined.
  for (std::size_t k = 0; k + 1 < chars.size() && chars.size() > syllables; ++k) {
    if (restored[k] || restored[k + 1] || !HanziHalves(boxes[k], boxes[k + 1], glyph_height)) continue;
    boxes[k].right = boxes[k + 1].right;
    boxes[k].top = std::min(boxes[k].top, boxes[k + 1].top);
    boxes[k].bottom = std::max(boxes[k].bottom, boxes[k + 1].bottom);
    chars[k].first = kUnknownHanzi;
    candidates[k] = HanziCandidates{};
    restored[k] = true;
    chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    restored.erase(restored.begin() + static_cast<std::ptrdiff_t>(k) + 1);
  }
  // Two hanzi read as one, with a hanzi too few: the widest box wide
  // enough for two cut at its palest column of the middle third.
  while (chars.size() < syllables) {
    std::size_t widest = chars.size();
    for (std::size_t k = 0; k < chars.size(); ++k) {
      const int w = boxes[k].right - boxes[k].left + 1;
      if (!restored[k] && 10 * w >= kMergedHanziTenths * glyph_height &&
          (widest == chars.size() || w > boxes[widest].right - boxes[widest].left + 1))
        widest = k;
    }
    if (widest == chars.size()) break;
    const RegionBox box = boxes[widest];
    const int third = (box.right - box.left + 1) / 3;
    const std::vector<int> ink = layout.ColumnInks(layout.work, box.left + third, box.right - third, p.first, p.last);
    const int cut = box.left + third + static_cast<int>(std::min_element(ink.begin(), ink.end()) - ink.begin());
    RegionBox left = box, right = box;
    left.right = static_cast<int16_t>(cut - 1);
    right.left = static_cast<int16_t>(cut + 1);
    const auto at = static_cast<std::ptrdiff_t>(widest);
    chars[widest] = {kUnknownHanzi, left.left};
    candidates[widest] = HanziCandidates{};
    boxes[widest] = left;
    restored[widest] = true;
    chars.insert(chars.begin() + at + 1, {kUnknownHanzi, right.left});
    candidates.insert(candidates.begin() + at + 1, HanziCandidates{});
    boxes.insert(boxes.begin() + at + 1, right);
    restored.insert(restored.begin() + at + 1, true);
  }
  if (std::none_of(restored.begin(), restored.end(), [](bool b) { return b; })) return {};
  if (syllables != chars.size()) return {};
  chars.insert(chars.end(), p.chars.begin() + static_cast<std::ptrdiff_t>(end), p.chars.end());
  candidates.insert(candidates.end(), p.candidates.begin() + static_cast<std::ptrdiff_t>(end), p.candidates.end());
  boxes.insert(boxes.end(), p.boxes.begin() + static_cast<std::ptrdiff_t>(end), p.boxes.end());
  p.chars = std::move(chars);
  p.candidates = std::move(candidates);
  p.boxes = std::move(boxes);
  return restored;
}
// A name's hanzi part read with glyphs taken for Latin letters or marks
// that no put-back hanzi mends (汪 read as a narrow letter beside 王, 石
// as T): its ink from its first box to its last, when about as wide as
// the hanzi its pinyin (the code line's) has syllables, is cut into that
// many, each cut at the palest column within a quarter glyph of its share
// of the span. Each becomes a hanzi of no candidates for WidenName to give
// it the nearest its syllable calls for. All places put back (none when
// the part is not so read or not so wide).
std::vector<bool> RegroupNameHanzi(Piece& p, const std::string& name, const PageLayout& layout) {
  const std::size_t end = HanziPartEnd(p);
  if (end == 0 || end > p.boxes.size() || p.candidates.size() < p.chars.size() || p.boxes.size() < p.chars.size())
    return {};
  if (std::none_of(p.chars.begin(), p.chars.begin() + static_cast<std::ptrdiff_t>(end),
                   [](const auto& c) { return IsAscii(c.first); }))
    return {};
  const int syllables = FewestPinyinSyllables(name);
  if (syllables <= 0 || syllables > kLongestRegroupedName) return {};
  int left = p.boxes[0].left, right = p.boxes[0].right, top = p.boxes[0].top, bottom = p.boxes[0].bottom;
  for (std::size_t k = 1; k < end; ++k) {
    left = std::min<int>(left, p.boxes[k].left);
    right = std::max<int>(right, p.boxes[k].right);
    top = std::min<int>(top, p.boxes[k].top);
    bottom = std::max<int>(bottom, p.boxes[k].bottom);
  }
  const int glyph = bottom - top + 1, span = right - left + 1;
  if (10 * span < kLeastRegroupTenths * glyph * syllables || 10 * span > kMostRegroupTenths * glyph * syllables)
    return {};
  std::vector<int> cuts = EvenShareCuts(layout, p, left, span, syllables, glyph, right - 1);
  if (cuts.empty()) return {};
  cuts.push_back(right + 2);
  std::vector<std::pair<uint16_t, int>> chars;
  std::vector<HanziCandidates> candidates;
  std::vector<RegionBox> boxes;
  for (int k = 0; k < syllables; ++k) {
    RegionBox box = p.boxes[0];
    box.left = static_cast<int16_t>(cuts[static_cast<std::size_t>(k)] + 2);
    box.right = static_cast<int16_t>(cuts[static_cast<std::size_t>(k) + 1] - 2);
    box.top = static_cast<int16_t>(top);
    box.bottom = static_cast<int16_t>(bottom);
    chars.emplace_back(kUnknownHanzi, box.left);
    candidates.push_back(HanziCandidates{});
    boxes.push_back(box);
  }
  const auto at = static_cast<std::ptrdiff_t>(end);
  chars.insert(chars.end(), p.chars.begin() + at, p.chars.end());
  candidates.insert(candidates.end(), p.candidates.begin() + at, p.candidates.end());
  boxes.insert(boxes.end(), p.boxes.begin() + at, p.boxes.end());
  p.chars = std::move(chars);
  p.candidates = std::move(candidates);
  p.boxes = std::move(boxes);
  return std::vector<bool>(static_cast<std::size_t>(syllables), true);
}

}  // namespace mirrit::travel::labelled
