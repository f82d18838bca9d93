// A name whose slash and pinyin were read as hanzi: heavy or close print
// joins the slash to the letters after it (杜/DU read 桫耵, 宇/YU read 字州),
// the value then shows no Latin part and more hanzi than its pinyin (the
// held code line's) has syllables. Or the last hanzi alone boxed with the
// slash, the pinyin read as Latin letters (欣/XIN read 尉XIN).
#include "recognition/travel/document/passport/page_labelled_fields_internal.h"

#include <algorithm>
#include <string>
#include <vector>

#include "recognition/shared/chinese_surnames.h"
#include "recognition/travel/document/passport/name_spelling.h"
#include "recognition/travel/document/passport/page_layout.h"
#include "recognition/travel/document/passport/pinyin_syllables.h"
#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel::labelled {
namespace {

// The name's last hanzi boxed with the slash: a box this many tenths of
// the glyph height wide or wider (a name's hanzi are about as wide as
// high, condensed or widened print 0.8-1.2; on tuning pages the hanzi
// boxed with the slash measured 1.4-1.9, two hanzi and a slash 2.5-2.9).
constexpr int kWithSlashTenths = 13;
// The hanzi ends within these tenths of the glyph height from its box's
// left: at the palest column there.
constexpr int kHanziEndFromTenths = 7, kHanziEndToTenths = 12;

}  // namespace

bool CutOffLatinReadAsHanzi(const NameSpeller& speller, Piece& p, const std::string& name) {
  // The hanzi read, and the Latin letters read after them when no slash
  // was (红波/HONGBO read 红漉嶂ONG O, the slash and H read as 嶂).
  const std::size_t n = HanziPartEnd(p);
  if (n == 0 || p.boxes.size() < p.chars.size() || p.candidates.size() < p.chars.size()) return false;
  if (std::any_of(p.chars.begin(), p.chars.end(), [](const auto& c) { return c.first == '/'; })) return false;
  const int syllables = FewestPinyinSyllables(name);
  if (syllables <= 0 || syllables > kLongestRegroupedName || n <= static_cast<std::size_t>(syllables)) return false;
  const auto count = static_cast<std::size_t>(syllables);
  const int glyph = NameGlyphHeight(p, count);
  if (glyph <= 0) return false;
  const RegionBox& last = p.boxes[count - 1];
  const bool with_slash = 10 * (last.right - last.left + 1) >= kWithSlashTenths * glyph;
  int right = last.right;
  if (with_slash) {
    const int from = last.left + kHanziEndFromTenths * glyph / 10;
    const int to = std::min<int>(last.left + kHanziEndToTenths * glyph / 10, last.right - 2);
    if (to <= from) return false;
    const std::vector<int> ink = speller.layout->ColumnInks(speller.layout->work, from, to, p.first, p.last);
    right = from + static_cast<int>(std::min_element(ink.begin(), ink.end()) - ink.begin()) - 1;
  }
  if (right - p.left < glyph / 2) return false;
  Piece part = p;
  part.right = right;
  part.chars.resize(count);
  part.candidates.resize(count);
  part.boxes.resize(count);
  part.boxes[count - 1].right = static_cast<int16_t>(right);
  if (with_slash) {
    // The hanzi cut from the slash read again alone, as the reader cuts
    // them, when that gives a hanzi per syllable each of the glyph's
    // height (a stroke boxed alone is no hanzi); else the candidates of
    // the box with the slash stand, its glyph measured without it.
    Piece alone = part;
    ReadPiece(speller.page, speller.layout->width, speller.layout->height, speller.read, alone);
    const bool whole = alone.chars.size() == count && alone.candidates.size() == count &&
                       alone.boxes.size() == count && std::all_of(alone.boxes.begin(), alone.boxes.end(), [&](const RegionBox& b) {
                         return 4 * (b.bottom - b.top + 1) >= 3 * glyph;
                       }) &&
                       std::none_of(alone.chars.begin(), alone.chars.end(), [](const auto& c) { return IsAscii(c.first); });
    if (whole) part = std::move(alone);
  }
  part.text.clear();
  for (const auto& c : part.chars) Append(part.text, c.first);
  part.named.clear();
  p = std::move(part);
  return true;
}

bool CutSlashOffLastHanzi(const NameSpeller& speller, Piece& p, const std::string& name, bool surname) {
  const std::size_t end = HanziPartEnd(p);
  if (end == 0 || end >= p.chars.size() || p.chars[end].first == '/') return false;
  if (p.boxes.size() < p.chars.size() || p.candidates.size() < p.chars.size()) return false;
  if (static_cast<int>(end) != FewestPinyinSyllables(name) || end > static_cast<std::size_t>(kLongestRegroupedName))
    return false;
  const int glyph = NameGlyphHeight(p, end);
  const RegionBox& last = p.boxes[end - 1];
  if (glyph <= 0 || 10 * (last.right - last.left + 1) < kWithSlashTenths * glyph) return false;
  // Hanzi whose candidates spell the name, a surname by listed surnames,
  // are read right as they are.
  const std::string surnames = surname ? SurnameHanzi(end) : std::string();
  const std::vector<HanziCandidates> characters(p.candidates.begin(),
                                                p.candidates.begin() + static_cast<std::ptrdiff_t>(end));
  const auto spelled = SpellNameByPinyin(characters, name, surnames);
  if (spelled && std::all_of(spelled->begin(), spelled->end(),
                             [&](uint16_t code) { return surnames.empty() || InGbkList(surnames, code); }))
    return false;
  const int from = last.left + kHanziEndFromTenths * glyph / 10;
  const int to = std::min<int>(last.left + kHanziEndToTenths * glyph / 10, last.right - 2);
  if (to <= from) return false;
  const std::vector<int> ink = speller.layout->ColumnInks(speller.layout->work, from, to, p.first, p.last);
  const int right = from + static_cast<int>(std::min_element(ink.begin(), ink.end()) - ink.begin()) - 1;
  if (right - p.left < glyph / 2) return false;
  Piece part = p;
  part.right = right;
  ReadPiece(speller.page, speller.layout->width, speller.layout->height, speller.read, part);
  // A hanzi per syllable, each of the glyph's height, as before the cut.
  const bool whole = part.chars.size() == end && part.candidates.size() == end && part.boxes.size() == end &&
                     std::all_of(part.boxes.begin(), part.boxes.end(),
                                 [&](const RegionBox& b) { return 4 * (b.bottom - b.top + 1) >= 3 * glyph; }) &&
                     std::none_of(part.chars.begin(), part.chars.end(), [](const auto& c) { return IsAscii(c.first); });
  if (!whole) return false;
  part.right = p.right;
  part.chars.insert(part.chars.end(), p.chars.begin() + static_cast<std::ptrdiff_t>(end), p.chars.end());
  part.candidates.insert(part.candidates.end(), p.candidates.begin() + static_cast<std::ptrdiff_t>(end),
                         p.candidates.begin() + static_cast<std::ptrdiff_t>(p.chars.size()));
  part.boxes.insert(part.boxes.end(), p.boxes.begin() + static_cast<std::ptrdiff_t>(end),
                    p.boxes.begin() + static_cast<std::ptrdiff_t>(p.chars.size()));
  part.text.clear();
  for (const auto& c : part.chars) Append(part.text, c.first);
  part.named.clear();
  p = std::move(part);
  return true;
}

bool HanziSpellName(const Piece& p, const std::string& name, bool surname) {
  const std::size_t n = p.chars.size();
  if (n == 0 || p.candidates.size() < n ||
      std::any_of(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); }))
    return false;
  const std::vector<HanziCandidates> characters(p.candidates.begin(), p.candidates.begin() + static_cast<std::ptrdiff_t>(n));
  if (!surname) return SpellNameByPinyin(characters, name).has_value();
  const std::string singles(shared::PageSurnameList()), compounds(shared::CompoundSurnameList());
  const auto spelled = SpellNameByPinyin(characters, name, singles + compounds);
  if (!spelled) return false;
  if (n == 1) return InGbkList(singles, spelled->front());
  std::string text;
  for (uint16_t code : *spelled) {
    text += static_cast<char>(code >> 8);
    text += static_cast<char>(code & 0xFF);
  }
  for (std::size_t i = 0; i + 3 < compounds.size(); i += 4)
    if (compounds.compare(i, 4, text) == 0) return true;
  return false;
}

}  // namespace mirrit::travel::labelled
