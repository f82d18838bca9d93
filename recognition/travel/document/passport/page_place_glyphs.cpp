// A place read as no province, told by its hanzi glyphs measured against
// the few provinces a page can name.
#include "recognition/travel/document/passport/page_labelled_fields_internal.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recognition/travel/document/passport/letter_edits.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/passport/province_names.h"
#include "recognition/travel/ocr/hanzi_glyph_choice.h"
#include "recognition/travel/ocr/latin_glyph.h"

namespace mirrit::travel::labelled {

uint16_t HanziCodeAt(std::string_view chinese, std::size_t k) {
  return static_cast<uint16_t>(static_cast<uint8_t>(chinese[2 * k]) << 8 | static_cast<uint8_t>(chinese[2 * k + 1]));
}

int32_t NearestHanziClassDistance(const GlyphVariants& glyph, std::string_view chinese, std::size_t k) {
  int32_t nearest = -1;
  for (const auto& [code, cls] : HanziClassesOfCodes({HanziCodeAt(chinese, k)})) {
    const int32_t d = HanziClassDistance(glyph, cls);
    if (d >= 0 && (nearest < 0 || d < nearest)) nearest = d;
  }
  return nearest;
}

std::vector<RegionBox> CutPlaceCells(const PageLayout& layout, const Piece& p, int c0, int c1, int top, int bottom,
                                     int count) {
  const int glyph = bottom - top + 1, span = c1 - c0 + 1;
  if (10 * span < kLeastCellTenths * glyph * count || 10 * span > kMostCellTenths * glyph * count) return {};
  std::vector<int> cuts = EvenShareCuts(layout, p, c0, span, count, glyph, c1 - 2);
  if (cuts.empty()) return {};
  cuts.push_back(c1 + 2);
  std::vector<RegionBox> cells;
  for (int k = 0; k < count; ++k) {
    RegionBox box{};
    box.left = static_cast<int16_t>(cuts[static_cast<std::size_t>(k)] + 2);
    box.right = static_cast<int16_t>(cuts[static_cast<std::size_t>(k) + 1] - 2);
    box.top = static_cast<int16_t>(top);
    box.bottom = static_cast<int16_t>(bottom);
    cells.push_back(box);
  }
  return cells;
}

bool PlaceWholeInk(const PageLayout& layout, const Piece& p, int* c0, int* c1, int* top, int* bottom) {
  const std::vector<int> ink = layout.ColumnInks(layout.work, p.left, p.right, p.first, p.last);
  const auto inked = [](int v) { return v > 0; };
  const auto first_ink = std::find_if(ink.begin(), ink.end(), inked);
  if (first_ink == ink.end()) return false;
  *c0 = p.left + static_cast<int>(first_ink - ink.begin());
  *c1 = p.left + static_cast<int>(ink.rend() - std::find_if(ink.rbegin(), ink.rend(), inked)) - 1;
  *top = p.last;
  *bottom = p.first;
  for (int y = p.first; y <= p.last; ++y) {
    if (layout.RowInk(layout.work, y, *c0, *c1) == 0) continue;
    *top = std::min(*top, y);
    *bottom = std::max(*bottom, y);
  }
  return *bottom - *top + 1 >= 8;
}

std::string CapitalsRead(const Piece& p) {
  std::string letters;
  for (const auto& c : p.chars)
    if (c.first >= 'A' && c.first <= 'Z') letters += static_cast<char>(c.first);
  return letters;
}

namespace {

// The Latin letters read after a place's hanzi that tell provinces about
// as near apart (see kNearerTenths).
constexpr std::size_t kLeastTellingLetters = 2;
// A box this many tenths of a glyph height wide holds more than a hanzi;
// a hanzi boxed with others ends at most this many tenths of a glyph height
// per hanzi from the ink's start.
constexpr int kJoinedBoxTenths = 16;
constexpr int kMostJoinedCellTenths = 12;
// A place's pinyin letters, the slash among them, stand at most this many
// tenths of a glyph height wide each on average.
constexpr int kWidestLetterTenths = 10;

// The ink before the slash (before the Latin letters, the slash cut off,
// when it was not read) from its first to its last inked column, and its
// inked rows; false when there is none to cut.
bool HanziInk(const PageLayout& layout, const Piece& p, int* c0, int* c1, int* top, int* bottom) {
  const auto slash = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return c.first == '/'; });
  const bool slash_read = slash != p.chars.end();
  const auto latin = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
  const auto at = static_cast<std::size_t>((slash_read ? slash : latin) - p.chars.begin());
  if (at == 0 || at >= p.chars.size() || at >= p.boxes.size()) return false;
  const int left = p.left, right = p.boxes[at].left - 2;
  if (right - left < 8) return false;
  const std::vector<int> ink = layout.ColumnInks(layout.work, left, right, p.first, p.last);
  const auto inked = [](int v) { return v > 0; };
  const auto first_ink = std::find_if(ink.begin(), ink.end(), inked);
  if (first_ink == ink.end()) return false;
  *c0 = left + static_cast<int>(first_ink - ink.begin());
  *c1 = left + static_cast<int>(ink.rend() - std::find_if(ink.rbegin(), ink.rend(), inked)) - 1;
  *top = p.last;
  *bottom = p.first;
  for (int y = p.first; y <= p.last; ++y) {
    if (layout.RowInk(layout.work, y, *c0, *c1) == 0) continue;
    *top = std::min(*top, y);
    *bottom = std::max(*bottom, y);
  }
  if (*bottom - *top < 8) return false;
  if (!slash_read) {
    // The slash cut off at the rightmost palest column from two thirds of
    // a glyph to a fifth before the ink's end.
    const int glyph = *bottom - *top + 1;
    const int from = std::max(*c0 + glyph, *c1 - 3 * glyph / 4), to = *c1 - glyph / 5;
    if (to <= from) return false;
    const std::vector<int> slash_ink = layout.ColumnInks(layout.work, from, to, p.first, p.last);
    const int palest = *std::min_element(slash_ink.begin(), slash_ink.end());
    int end = to;
    while (end > from && slash_ink[static_cast<std::size_t>(end - from)] != palest) --end;
    *c1 = end - 1;
  }
  return true;
}

// A place read as hanzi alone, a box of which is wide enough for two
// (kJoinedBoxTenths of a glyph height): the reader boxed its hanzi with
// their slash and pinyin (新疆/XINJIANG read 脚, one box 5.8 glyph heights
// wide); or read as Latin marks alone, no slash; or read as nothing at all,
// its ink as one. Its ink from its first to its last inked column, and its
// inked rows; false when it is not so read or holds no ink to cut.
bool JoinedPlaceInk(const PageLayout& layout, const Piece& p, int* c0, int* c1, int* top, int* bottom) {
  if (p.boxes.size() < p.chars.size()) return false;
  // Read as Latin marks alone, no slash (新疆/XINJIANG read M WG): the hanzi
  // and slash boxed as letters or left unread.
  const bool latin_alone = !p.chars.empty() && std::all_of(p.chars.begin(), p.chars.end(), [](const auto& c) {
    return IsAscii(c.first) && c.first != '/';
  });
  if (!latin_alone && std::any_of(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); }))
    return false;
  if (!PlaceWholeInk(layout, p, c0, c1, top, bottom)) return false;
  const int glyph = *bottom - *top + 1;
  // Read as nothing at all (its glyphs all touching, one box) or as marks.
  if (p.chars.empty() || latin_alone) return true;
  return std::any_of(p.boxes.begin(), p.boxes.begin() + static_cast<std::ptrdiff_t>(p.chars.size()),
                     [&](const RegionBox& b) { return 10 * (b.right - b.left + 1) >= kJoinedBoxTenths * glyph; });
}

// The end of `count` hanzi at the start of joined ink from `c0` to `c1`:
// the rightmost palest column from 0.6 to 1.2 glyph heights per hanzi from
// its start, short of a fifth of a glyph before its end (the slash and a
// letter at least follow); -1 when the ink is too short for that.
int JoinedHanziEnd(const PageLayout& layout, const Piece& p, int c0, int c1, int glyph, int count) {
  const int from = c0 + kLeastCellTenths * count * glyph / 10;
  const int to = std::min(c0 + kMostJoinedCellTenths * count * glyph / 10, c1 - glyph / 5);
  if (to <= from) return -1;
  const std::vector<int> ink = layout.ColumnInks(layout.work, from, to, p.first, p.last);
  const int palest = *std::min_element(ink.begin(), ink.end());
  int end = to;
  while (end > from && ink[static_cast<std::size_t>(end - from)] != palest) --end;
  return end;
}

// The reader's own boxes of the piece's first `count` characters when
// they are hanzi about a glyph wide each: the cells a place whose pinyin
// was read as hanzi too (潞南厕斛 of 湖南/HUNAN) or whose slash went into a
// hanzi's box was cut into. Empty otherwise.
std::vector<RegionBox> ReadHanziCells(const Piece& p, int count) {
  if (p.chars.size() < static_cast<std::size_t>(count) || p.boxes.size() < static_cast<std::size_t>(count)) return {};
  const int glyph = p.Height() - 6;  // the piece's rows reach three past its ink
  std::vector<RegionBox> cells;
  for (int k = 0; k < count; ++k) {
    const RegionBox& box = p.boxes[static_cast<std::size_t>(k)];
    const int wide = box.right - box.left + 1;
    if (IsAscii(p.chars[static_cast<std::size_t>(k)].first) || 10 * wide < kLeastCellTenths * glyph / 2 ||
        10 * wide > kMostCellTenths * glyph)
      return {};
    cells.push_back(box);
  }
  return cells;
}

// The one province whose name in the given script (its hanzi or its
// pinyin) begins with `lead`; -1 when none or several do.
int OneProvinceBegunBy(std::string_view lead, const char* ProvinceName::*script) {
  const ProvinceName* rows = ProvinceNames();
  int begun = -1;
  for (int i = 0; i < kProvinceCount; ++i) {
    if (std::string_view(rows[i].*script).substr(0, lead.size()) != lead) continue;
    if (begun >= 0) return -1;
    begun = i;
  }
  return begun;
}

// The one province whose pinyin the Latin letters read after the piece's
// slash begin (two letters at least, blanks passed over); -1 when there is
// no slash, too few letters, or none or several provinces begin so.
int ProvinceBegunByLettersAfterSlash(const Piece& p) {
  const auto slash = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return c.first == '/'; });
  if (slash == p.chars.end()) return -1;
  std::string letters;
  for (auto it = slash + 1; it != p.chars.end(); ++it) {
    if (it->first == ' ') continue;
    if (it->first < 'A' || it->first > 'Z') return -1;
    letters += static_cast<char>(it->first);
  }
  if (letters.size() < kLeastTellingLetters) return -1;
  return OneProvinceBegunBy(letters, &ProvinceName::pinyin);
}

// True when the hanzi read before the piece's slash begin the name of
// some province but not that of `province`.
bool HanziBeginOtherProvinces(const Piece& p, int province) {
  std::string hanzi;
  for (const auto& c : p.chars) {
    if (IsAscii(c.first)) break;
    Append(hanzi, c.first);
  }
  if (hanzi.empty()) return false;
  const ProvinceName* rows = ProvinceNames();
  bool other = false;
  for (int i = 0; i < kProvinceCount; ++i) {
    if (std::string_view(rows[i].chinese).substr(0, hanzi.size()) != hanzi) continue;
    if (i == province) return false;
    other = true;
  }
  return other;
}

// True when a place's hanzi as read begin with the first hanzi of `read`
// (the province the provinces' matching takes it for) and hold none of
// `measured`'s: the reader named one province's first glyph outright and
// saw nothing of the other's.
bool ReadBeginsOneProvinceAndHoldsNoneOfAnother(const Piece& p, int read, int measured) {
  std::string hanzi;
  for (const auto& c : p.chars) {
    if (IsAscii(c.first)) break;
    Append(hanzi, c.first);
  }
  const ProvinceName* rows = ProvinceNames();
  const std::string_view first = std::string_view(rows[read].chinese).substr(0, 2);
  if (hanzi.size() < 2 || std::string_view(hanzi).substr(0, 2) != first) return false;
  const std::string_view other = rows[measured].chinese;
  for (std::size_t k = 0; k + 1 < hanzi.size(); k += 2)
    for (std::size_t j = 0; j + 1 < other.size(); j += 2)
      if (hanzi.compare(k, 2, other.substr(j, 2)) == 0) return false;
  return true;
}

// The one province whose name begins with the hanzi a place read as joined
// ink (JoinedPlaceInk) begins with, its hanzi part read alone: the reader
// boxes the first hanzi apart from the rest once the slash and pinyin are
// cut off (内蒙古/NEIMENGGU read as nothing, its first two hanzi read 内).
// Each count of hanzi's part is read; those reading a hanzi first must
// read the same, and the province's pinyin must fit the ink after its
// hanzi (kWidestLetterTenths). -1 when not so.
int ProvinceBegunByHanziReadAlone(const NameSpeller& speller, const Piece& p) {
  const PageLayout& layout = *speller.layout;
  int j0 = 0, j1 = 0, top = 0, bottom = 0;
  if (!JoinedPlaceInk(layout, p, &j0, &j1, &top, &bottom)) return -1;
  const int glyph = bottom - top + 1;
  std::array<int, 4> ends = {-1, -1, -1, -1};  // by the hanzi counted
  std::string first;
  for (int count = 2; count <= 3; ++count) {
    const int end = JoinedHanziEnd(layout, p, j0, j1, glyph, count);
    ends[static_cast<std::size_t>(count)] = end;
    if (end < 0 || (count == 3 && end == ends[2])) continue;
    Piece part = p;
    part.right = end - 1;
    ReadPiece(speller.page, layout.width, layout.height, speller.read, part);
    if (part.chars.empty() || IsAscii(part.chars[0].first)) continue;
    std::string lead;
    Append(lead, part.chars[0].first);
    if (!first.empty() && lead != first) return -1;
    first = lead;
  }
  if (first.empty()) return -1;
  const int begun = OneProvinceBegunBy(first, &ProvinceName::chinese);
  if (begun < 0) return -1;
  const ProvinceName* rows = ProvinceNames();
  const std::size_t count = std::strlen(rows[begun].chinese) / 2;
  const int end = count < ends.size() ? ends[count] : -1;
  const auto letters = static_cast<int>(std::strlen(rows[begun].pinyin));
  if (end < 0 || 10 * (j1 - end + 1) > kWidestLetterTenths * glyph * letters) return -1;
  return begun;
}

// The one province whose pinyin the Latin print of a place read as joined
// ink (JoinedPlaceInk) reads when read alone, cut off after its hanzi:
// heavy print whose hanzi, slash and letters touch is boxed as one glyph,
// but the letters alone, in their ink's core when not as binarised, part
// (天津/TIANJIN read 聊, its letters alone ANJIN). Each count of hanzi's
// cut is read; the province of that many hanzi whose pinyin lies nearest
// the letters, nearer than every other's and within a third of its
// letters, is taken, when every cut read so agrees. -1 otherwise.
int ProvinceOfLatinReadAlone(const NameSpeller& speller, const Piece& p) {
  const PageLayout& layout = *speller.layout;
  int j0 = 0, j1 = 0, top = 0, bottom = 0;
  if (!JoinedPlaceInk(layout, p, &j0, &j1, &top, &bottom)) return -1;
  const int glyph = bottom - top + 1;
  const ProvinceName* rows = ProvinceNames();
  int taken = -1, last_end = -1;
  for (std::size_t count = 2; count <= 3; ++count) {
    const int end = JoinedHanziEnd(layout, p, j0, j1, glyph, static_cast<int>(count));
    if (end < 0 || end == last_end) continue;
    last_end = end;
    Piece part = p;
    part.left = end + 1;
    ReadPiece(speller.page, layout.width, layout.height, speller.read, part);
    std::string letters = CapitalsRead(part);
    if (letters.size() < kLeastTellingLetters) {
      part.left = end + 1;
      if (const std::optional<Piece> core =
              CoreReadingOfUnreadValue(speller.page, layout.width, layout.height, speller.read, part))
        letters = CapitalsRead(*core);
    }
    if (letters.size() < kLeastTellingLetters) continue;
    int nearest = -1, nearest_edits = 0, next_edits = -1;
    for (int i = 0; i < kProvinceCount; ++i) {
      if (std::strlen(rows[i].chinese) / 2 != count) continue;
      const int edits = LetterEdits(letters, rows[i].pinyin);
      if (nearest < 0 || edits < nearest_edits) {
        if (nearest >= 0) next_edits = nearest_edits;
        nearest = i;
        nearest_edits = edits;
      } else if (next_edits < 0 || edits < next_edits) {
        next_edits = edits;
      }
    }
    if (nearest < 0 || 3 * nearest_edits > static_cast<int>(std::strlen(rows[nearest].pinyin)) ||
        (next_edits >= 0 && next_edits <= nearest_edits))
      continue;
    if (taken >= 0 && taken != nearest) return -1;
    taken = nearest;
  }
  return taken;
}

// The province whose hanzi's glyphs, measured, lie clearly nearest those
// of the place (see ProvinceOfPlaceGlyphs); -1 when none does.
int ProvinceOfMeasuredGlyphs(const NameSpeller& speller, const Piece& p, bool unmatched) {
  const PageLayout& layout = *speller.layout;
  int c0 = 0, c1 = 0, top = 0, bottom = 0;
  const bool ink = HanziInk(layout, p, &c0, &c1, &top, &bottom);
  const RegionBox region = RegionOf(p);
  const ProvinceName* rows = ProvinceNames();
  // Each province's nearest mean over the ways its hanzi were cut. A cell
  // is measured by its glyph as binarised and with only its darkest ink
  // kept (GlyphVariants): the places read as no province are heavy print,
  // whose gaps the binarised glyph fills (the hanzi of 新疆/XINJIANG read
  // 脚咖 lay 5 % nearer 新疆 than every other province as binarised,
  // 15 % with their cores).
  std::vector<int32_t> means(kProvinceCount, -1);
  const auto measure = [&](const std::vector<RegionBox>& cells) {
    const int count = static_cast<int>(cells.size());
    std::vector<GlyphVariants> vectors(cells.size());
    for (std::size_t k = 0; k < cells.size(); ++k)
      if (!TextCharGlyphVariants(speller.page, layout.width, layout.height, region, cells[k], &vectors[k])) return;
    for (int i = 0; i < kProvinceCount; ++i) {
      const std::string_view chinese = rows[i].chinese;
      if (chinese.size() != 2 * static_cast<std::size_t>(count)) continue;
      int32_t total = 0;
      bool measured = true;
      for (int k = 0; k < count && measured; ++k) {
        const int32_t nearest =
            NearestHanziClassDistance(vectors[static_cast<std::size_t>(k)], chinese, static_cast<std::size_t>(k));
        measured = nearest >= 0;
        total += nearest;
      }
      if (!measured) continue;
      const int32_t mean = total / count;
      if (means[static_cast<std::size_t>(i)] < 0 || mean < means[static_cast<std::size_t>(i)])
        means[static_cast<std::size_t>(i)] = mean;
    }
  };
  int j0 = 0, j1 = 0, j_top = 0, j_bottom = 0;
  const bool joined_ink = !ink && JoinedPlaceInk(layout, p, &j0, &j1, &j_top, &j_bottom);
  std::array<int, 4> joined_ends = {-1, -1, -1, -1};  // by the hanzi counted
  for (int count = 2; count <= 3; ++count) {
    if (ink) {
      const std::vector<RegionBox> cells = CutPlaceCells(layout, p, c0, c1, top, bottom, count);
      if (!cells.empty()) measure(cells);
    }
    if (joined_ink) {
      const int end = JoinedHanziEnd(layout, p, j0, j1, j_bottom - j_top + 1, count);
      joined_ends[static_cast<std::size_t>(count)] = end;
      const std::vector<RegionBox> cells =
          end < 0 ? std::vector<RegionBox>{} : CutPlaceCells(layout, p, j0, end - 1, j_top, j_bottom, count);
      if (!cells.empty()) measure(cells);
    }
    const std::vector<RegionBox> cells = ReadHanziCells(p, count);
    if (!cells.empty()) measure(cells);
    // The reader's first box holding the place's hanzi together (新疆 boxed
    // as one, read 锹).
    if (!p.boxes.empty() && !p.chars.empty() && !IsAscii(p.chars[0].first)) {
      const RegionBox& joined = p.boxes[0];
      const std::vector<RegionBox> parts =
          CutPlaceCells(layout, p, joined.left, joined.right, std::min(joined.top, joined.bottom),
                        std::max(joined.top, joined.bottom), count);
      if (!parts.empty()) measure(parts);
    }
  }
  const auto [best, second] = NearestTwoProvinces(means);
  // The letters read after a slash read begin the place's pinyin (内蒙古/
  // NEIMENGGU read 糯/NE, its hanzi boxed with ink from the row above and
  // measured nearest 湖南): when they begin one province's pinyin alone and
  // not the glyphs' nearest province's, they tell the place.
  // Not so when the hanzi read before the slash begin other provinces'
  // names only (湖/BEI of 湖北/HUBEI, 北 lost with the slash and HU: BEI
  // begins BEIJING but 湖 begins no 北京).
  const int begun = ProvinceBegunByLettersAfterSlash(p);
  if (begun >= 0 && (best < 0 || begun != best) && !HanziBeginOtherProvinces(p, begun)) return begun;
  if (best < 0 || means[static_cast<std::size_t>(best)] > kFarthestPlaceMean) return -1;
  // Joined ink holds the place's pinyin after its hanzi: a province whose
  // letters would each stand wider there than a glyph is high (the slash
  // among them) is not the place, however near its hanzi lie (内蒙古/
  // NEIMENGGU condensed and heavy, its 内蒙 nearest 西藏, whose six letters
  // would stand 1.04 glyph heights wide each; on the tuning pages read
  // right they stand 0.44-0.89). The place is left unread then.
  if (joined_ink) {
    const std::size_t count = std::strlen(rows[best].chinese) / 2;
    const int end = count < joined_ends.size() ? joined_ends[count] : -1;
    const auto letters = static_cast<int>(std::strlen(rows[best].pinyin));
    if (end >= 0 && 10 * (j1 - end + 1) > kWidestLetterTenths * (j_bottom - j_top + 1) * letters) return -1;
  }
  const auto mean_of = [&](int i) { return means[static_cast<std::size_t>(i)]; };
  if (second < 0 || kNearerFifths * mean_of(second) >= 5 * mean_of(best)) {
    // The glyphs' nearest by far is not taken over a place read as
    // beginning with another province's first hanzi and holding none of
    // its own (宁夏/NINGXIA read 宁即瞅, measured nearest 贵州): that place
    // is left to the provinces' matching as read. 黑龙江 read 默江, taken
    // for 浙江 by its 江, still goes to its glyphs.
    const int read = unmatched ? -1 : ProvinceNearestRead(p.text);
    if (read >= 0 && read != best && ReadBeginsOneProvinceAndHoldsNoneOfAnother(p, read, best)) return -1;
    return best;
  }
  // A place the provinces' matching takes for the glyphs' nearest
  // province as read is that one however near the next lies (江8/WGS of
  // 江苏/JIANGSU, 江西 a tenth further: its "8" leaves its hanzi
  // matching none once stored).
  if (!unmatched) return best == ProvinceNearestRead(p.text) ? best : -1;
  // Provinces whose glyphs lie about as near (a quarter further at most)
  // are told apart by the Latin letters read after the hanzi, when one
  // lies nearest them alone (湖北 and 湖南 of 湘协UBE: UBE two letters
  // off HUBEI); without such letters the nearest is taken when a tenth
  // nearer than every other.
  std::string letters;
  for (const auto& c : p.chars)
    if (IsAscii(c.first) && c.first >= 'A' && c.first <= 'Z') letters += static_cast<char>(c.first);
  if (letters.size() >= kLeastTellingLetters) {
    int nearest = -1, nearest_edits = 0, ties = 0;
    for (int i = 0; i < kProvinceCount; ++i) {
      if (mean_of(i) < 0 || kNearerFifths * mean_of(i) > 5 * mean_of(best)) continue;
      const int edits = LetterEdits(letters, rows[i].pinyin);
      if (nearest < 0 || edits < nearest_edits) {
        nearest = i;
        nearest_edits = edits;
        ties = 0;
      } else if (edits == nearest_edits) {
        ++ties;
      }
    }
    return ties == 0 ? nearest : -1;
  }
  if (kNearerTenths * mean_of(second) >= 10 * mean_of(best)) return best;
  // Nor a tenth nearer: the pinyin printed after the hanzi, its letters
  // read where each of those provinces' would stand, tells them apart
  // (江苏/JIANGSU read 岫, its hanzi lying a tenth further from 江西's
  // glyphs only: 2 of JIANGSU's letters missed, 4 of JIANGXI's).
  std::vector<int> tied;
  for (int i = 0; i < kProvinceCount; ++i)
    if (mean_of(i) >= 0 && kNearerFifths * mean_of(i) <= 5 * mean_of(best)) tied.push_back(i);
  return ProvinceOfPinyinInPlace(speller, p, tied);
}

}  // namespace

NearestProvinces NearestTwoProvinces(const std::vector<int32_t>& means) {
  NearestProvinces n;
  for (int i = 0; i < static_cast<int>(means.size()); ++i) {
    const int32_t mean = means[static_cast<std::size_t>(i)];
    if (mean < 0) continue;
    if (n.best < 0 || mean < means[static_cast<std::size_t>(n.best)]) {
      n.second = n.best;
      n.best = i;
    } else if (n.second < 0 || mean < means[static_cast<std::size_t>(n.second)]) {
      n.second = i;
    }
  }
  return n;
}

int ProvinceOfPlaceGlyphs(const NameSpeller& speller, const Piece& p, bool unmatched) {
  const int measured = ProvinceOfMeasuredGlyphs(speller, p, unmatched);
  if (measured >= 0 || !unmatched) return measured;
  const int begun = ProvinceBegunByHanziReadAlone(speller, p);
  if (begun >= 0) return begun;
  const int latin = ProvinceOfLatinReadAlone(speller, p);
  if (latin >= 0) return latin;
  return ProvinceOfOwnHanziCuts(speller, p);
}

}  // namespace mirrit::travel::labelled
