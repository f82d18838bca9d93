// A place whose pinyin was read only at its end: heavy serif print whose
// hanzi, slash and first letters touch reads them as hanzi or marks, and
// the letters left name the province by the pinyin they end and by how
// far into the place they stand.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "recognition/travel/document/passport/page_labelled_fields_internal.h"
#include "recognition/travel/document/passport/province_names.h"

namespace mirrit::travel::labelled {
namespace {

// Letters read at the place's end, this many at least, tell a province.
constexpr std::size_t kLeastTailLetters = 3;
// A letter box this many tenths of a glyph height wide holds letters run
// together (JIAN of HEILONGJIANG read W, 1.9-2.2 glyph heights wide), from
// kFewestRunLetters to kMostRunLetters of them; a blank read among the
// letters stands for kMostRunLetters at most (JIAN lost in "ONG G").
constexpr int kRunBoxTenths = 15;
constexpr int kFewestRunLetters = 2, kMostRunLetters = 4;
// The slash stands this many tenths of a glyph height wide.
constexpr int kSlashTenths = 3;
// The province taken lies this many tenths of a glyph height at most from
// where the letters began, and nearer than every other by this many.
constexpr int kFarthestStartTenths = 10;
constexpr int kNearerStartTenths = 5;

// One read character of the tail: a letter, letters run together, or a
// blank where letters were lost.
struct TailMark {
  char letter;  // 0 for a run or a blank
  int fewest, most;
};

// True when the marks from `mark` on read `rest`, a pinyin's end, exactly.
bool MarksRead(const std::vector<TailMark>& marks, std::size_t mark, std::string_view rest) {
  if (mark == marks.size()) return rest.empty();
  const TailMark& m = marks[mark];
  if (m.letter != 0) return !rest.empty() && rest[0] == m.letter && MarksRead(marks, mark + 1, rest.substr(1));
  for (int n = m.fewest; n <= m.most && static_cast<std::size_t>(n) <= rest.size(); ++n)
    if (MarksRead(marks, mark + 1, rest.substr(static_cast<std::size_t>(n)))) return true;
  return false;
}

}  // namespace

int ProvinceOfPinyinTail(const Piece& p) {
  const std::size_t count = p.chars.size();
  if (count == 0 || p.boxes.size() < count) return -1;
  if (std::any_of(p.chars.begin(), p.chars.end(), [](const auto& c) { return c.first == '/'; })) return -1;
  const int glyph = p.Height() - 6;  // the piece's rows reach three past its ink
  if (glyph <= 0) return -1;
  const auto letter_or_blank = [](uint16_t c) { return (c >= 'A' && c <= 'Z') || c == ' '; };
  std::size_t from = count;
  while (from > 0 && letter_or_blank(p.chars[from - 1].first)) --from;
  while (from < count && p.chars[from].first == ' ') ++from;
  // Something read before the letters: their start lost with the hanzi.
  if (from == 0 || from >= count) return -1;
  std::vector<TailMark> marks;
  std::size_t letters = 0;
  for (std::size_t k = from; k < count; ++k) {
    const RegionBox& box = p.boxes[k];
    if (p.chars[k].first == ' ') {
      marks.push_back({0, 0, kMostRunLetters});
    } else if (10 * (box.right - box.left + 1) >= kRunBoxTenths * glyph) {
      marks.push_back({0, kFewestRunLetters, kMostRunLetters});
    } else {
      marks.push_back({static_cast<char>(p.chars[k].first), 1, 1});
      ++letters;
    }
  }
  if (letters < kLeastTailLetters) return -1;
  const int ink_start = p.boxes[0].left, tail_start = p.boxes[from].left;
  const int tail_width = p.boxes[count - 1].right - tail_start + 1;
  if (tail_width <= 0 || tail_start <= ink_start) return -1;
  // Each province whose pinyin the marks end, by how far from the tail's
  // start its hanzi, slash and first letters would reach: the letters
  // there as wide as the tail's own.
  const ProvinceName* rows = ProvinceNames();
  std::vector<int> misses(kProvinceCount, -1);
  for (int i = 0; i < kProvinceCount; ++i) {
    const std::string_view pinyin = rows[i].pinyin;
    const auto hanzi = static_cast<int>(std::strlen(rows[i].chinese) / 2);
    for (std::size_t s = 0; s < pinyin.size(); ++s) {
      if (!MarksRead(marks, 0, pinyin.substr(s))) continue;
      const auto tail_letters = static_cast<int>(pinyin.size() - s);
      const int reach = hanzi * glyph + kSlashTenths * glyph / 10 + static_cast<int>(s) * tail_width / tail_letters;
      const int miss = std::abs(reach - (tail_start - ink_start));
      if (misses[static_cast<std::size_t>(i)] < 0 || miss < misses[static_cast<std::size_t>(i)])
        misses[static_cast<std::size_t>(i)] = miss;
    }
  }
  int best = -1, best_miss = 0, next_miss = -1;
  for (int i = 0; i < kProvinceCount; ++i) {
    const int miss = misses[static_cast<std::size_t>(i)];
    if (miss < 0) continue;
    if (best < 0 || miss < best_miss) {
      if (best >= 0) next_miss = best_miss;
      best = i;
      best_miss = miss;
    } else if (next_miss < 0 || miss < next_miss) {
      next_miss = miss;
    }
  }
  if (best < 0 || 10 * best_miss > kFarthestStartTenths * glyph) return -1;
  if (next_miss >= 0 && 10 * (next_miss - best_miss) < kNearerStartTenths * glyph) return -1;
  return best;
}

}  // namespace mirrit::travel::labelled
