// Hanzi of a name the reader lost or took for Latin letters, put back as
// hanzi of no candidates for the spelling by pinyin to fill in.
#include "recognition/travel/document/passport/page_labelled_fields_internal.h"

#include "recognition/travel/document/passport/page_labelled_fields.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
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

namespace {

// A Latin letter boxed this many tenths as wide as the name's other
// letters (their median) or wider took in more than itself.
constexpr int kSwallowingLetterTenths = 15;
// A hanzi put back before it narrower than this many tenths of the
// widest hanzi read beside it lost its right part to it.
constexpr int kNarrowPutBackTenths = 85;

// The hanzi put back last, between the hanzi read and the first Latin
// letter of a name whose slash was not read (晓 of 伟晓/WEIXIAO read
// 伟WEMO): when that letter is boxed wider than the letters after it, it
// took in the hanzi's right part and the slash with its own ink, and the
// hanzi is as wide as the widest one read, ending a letter's width before
// the letter box's end at the furthest.
void WidenHanziBeforeSwallowingLetter(const Piece& p, std::size_t first_latin, std::vector<RegionBox>& boxes) {
  if (boxes.size() < 2 || first_latin >= p.boxes.size()) return;
  int widest_read = 0;
  for (std::size_t k = 0; k + 1 < boxes.size(); ++k)
    widest_read = std::max(widest_read, boxes[k].right - boxes[k].left + 1);
  std::vector<int> widths;
  for (std::size_t k = first_latin + 1; k < p.chars.size() && k < p.boxes.size(); ++k)
    if (p.chars[k].first != ' ') widths.push_back(p.boxes[k].right - p.boxes[k].left + 1);
  if (widths.empty() || widest_read == 0) return;
  std::nth_element(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2), widths.end());
  const int letter = widths[widths.size() / 2];
  const RegionBox& swallowing = p.boxes[first_latin];
  if (10 * (swallowing.right - swallowing.left + 1) < kSwallowingLetterTenths * letter) return;
  RegionBox& put_back = boxes.back();
  if (10 * (put_back.right - put_back.left + 1) >= kNarrowPutBackTenths * widest_read) return;
  const int right = std::min(put_back.left + widest_read - 1, swallowing.right - letter);
  if (right > put_back.right) put_back.right = static_cast<int16_t>(right);
}

bool NarrowHanzi(const RegionBox& box, int glyph_height) {
  return 10 * (box.right - box.left + 1) < kNarrowHanziTenths * glyph_height;
}

// A hanzi whose right part the reader left unboxed (刚 read ” for its 冈,
// 刂 in the gap after it): a read hanzi narrower than kNarrowHanziTenths
// of the glyph height, followed by a gap too narrow for a hanzi of its own
// that holds ink, and together no wider than kJoinedHanziTenths, takes
// that ink into its box and becomes a hanzi of no candidates. True when
// it did.
bool JoinNarrowHanziToInkAfter(const PageLayout& layout, const Piece& p, int left, int right, int glyph_height,
                               RegionBox& box, HanziCandidates& candidates, std::pair<uint16_t, int>& read) {
  if (right < left || !NarrowHanzi(box, glyph_height)) return false;
  const std::vector<int> ink = layout.ColumnInks(layout.work, left, right, p.first, p.last);
  const auto last_inked = std::find_if(ink.rbegin(), ink.rend(), [](int v) { return v > 1; });
  if (last_inked == ink.rend()) return false;
  const int end = left + static_cast<int>(ink.rend() - last_inked) - 1;
  if (10 * (end - box.left + 1) > kJoinedHanziTenths * glyph_height) return false;
  box.right = static_cast<int16_t>(end);
  candidates = HanziCandidates{};
  read.first = kUnknownHanzi;
  return true;
}

}  // namespace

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
  // Whether the hanzi as read spell the name, asked only of a narrow one.
  std::optional<bool> spelled;
  auto misspelled = [&] {
    if (!spelled)
      spelled = SpellNameByPinyin(std::vector<HanziCandidates>(p.candidates.begin(), p.candidates.begin() + end), name)
                    .has_value();
    return !*spelled;
  };
  int from = p.left;
  for (std::size_t k = 0; k <= end; ++k) {
    if (k == end && !slash && !latin_after) break;
    const RegionBox& box = p.boxes[k];
    const int lost = lost_in(from, box.left - 2);
    if (lost < 0) return {};
    if (lost > 0) put_back(from, box.left - 2);
    if (lost == 0 && !boxes.empty() && !restored.back() && NarrowHanzi(boxes.back(), glyph_height) && misspelled())
      restored.back() = JoinNarrowHanziToInkAfter(layout, p, from, box.left - 2, glyph_height, boxes.back(),
                                                  candidates.back(), chars.back());
    if (k == end) {
      if (lost > 0 && !slash) WidenHanziBeforeSwallowingLetter(p, end, boxes);
      break;
    }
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
  // Hanzi read as one, with hanzi too few: the widest box wide enough for
  // two cut into as many as are missing and itself, each at the palest
  // column near its even share (a cut anywhere in the middle third split
  // 凤辉 at 凤's open middle, 26 and 48 columns of 75). The last box
  // wider than its hanzi at their widest took in the slash and letters
  // after them (荣峰/RONGFENG read 聊, 170 columns for two hanzi 45 high):
  // its hanzi end at the rightmost palest column as far from its start as
  // they reach.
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
    const int count = static_cast<int>(syllables - chars.size()) + 1;
    int hanzi_end = box.right;
    if (widest + 1 == chars.size() && 10 * (box.right - box.left + 1) > kMostRegroupTenths * count * glyph_height) {
      const int from = box.left + kLeastRegroupTenths * count * glyph_height / 10;
      const int to =
          std::min(box.left + kMostCutHanziEndTenths * count * glyph_height / 10, box.right - glyph_height / 5);
      if (to <= from) return {};
      const std::vector<int> ink = layout.ColumnInks(layout.work, from, to, p.first, p.last);
      const int palest = *std::min_element(ink.begin(), ink.end());
      hanzi_end = to;
      while (hanzi_end > from && ink[static_cast<std::size_t>(hanzi_end - from)] != palest) --hanzi_end;
    }
    std::vector<int> cuts =
        EvenShareCuts(layout, p, box.left, hanzi_end - box.left + 1, count, glyph_height, hanzi_end - 2);
    if (cuts.empty()) return {};
    cuts.push_back(hanzi_end + 1);
    const auto at = static_cast<std::ptrdiff_t>(widest);
    chars.erase(chars.begin() + at);
    candidates.erase(candidates.begin() + at);
    boxes.erase(boxes.begin() + at);
    restored.erase(restored.begin() + at);
    for (int k = count - 1; k >= 0; --k) {
      RegionBox cell = box;
      cell.left = static_cast<int16_t>(cuts[static_cast<std::size_t>(k)] + 2);
      cell.right = static_cast<int16_t>(cuts[static_cast<std::size_t>(k) + 1] - 1);
      chars.insert(chars.begin() + at, {kUnknownHanzi, cell.left});
      candidates.insert(candidates.begin() + at, HanziCandidates{});
      boxes.insert(boxes.begin() + at, cell);
      restored.insert(restored.begin() + at, true);
    }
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
