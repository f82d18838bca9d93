// The hanzi of a name or place value spelled by its pinyin: candidates
// widened by the hanzi the pinyin calls for, the hanzi part read again.
#include "recognition/travel/document/passport/page_labelled_fields_internal.h"

#include "recognition/travel/document/passport/page_labelled_fields.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "recognition/shared/chinese_surnames.h"
#include "recognition/travel/document/dates/issue_by_expiry.h"
#include "recognition/travel/document/passport/code_name_match.h"
#include "recognition/shared/common_given_name_hanzi.h"
#include "recognition/travel/document/passport/name_glyph_candidates.h"
#include "recognition/travel/document/passport/name_spelling.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/passport/page_layout.h"
#include "recognition/travel/document/passport/given_name_readings.h"
#include "recognition/travel/document/passport/hanzi_readings.h"
#include "recognition/travel/document/passport/pinyin_syllables.h"
#include "recognition/travel/document/passport/province_names.h"
#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/region_recognisers.h"

namespace mirrit::travel::labelled {
using shared::CommonGivenNameHanzi;

namespace {
// A place's hanzi boxed with more ends within these tenths of the glyph
// height from its box's left (a hanzi about as wide as high).
constexpr int kPlaceHanziEndFromTenths = 7, kPlaceHanziEndToTenths = 12;
// A name's hanzi box wider than its glyph height by a twentieth holds ink
// not its hanzi's (the slash after a last hanzi, a neighbour's stroke); the
// hanzi ends within 0.7 to 1.1 glyph heights of its left. Hanzi are about
// as wide as high, their boxes 0.85-0.95 of the glyph height (the height
// of boxes put back is the piece's, a few rows past the ink): on the 2000
// tuning pages trimming boxes from 0.95 wide on cut printed hanzi short
// (刚 read 肛, 浩 read 豪), from 1.05 put 16 pages right, from 1.15 12.
constexpr int kWideHanziBoxTwentieths = 21;
constexpr int kHanziEndFromTenths = 7, kHanziEndToTenths = 11;
// The ink beyond a hanzi's end rises past it by a tenth of the glyph
// height (the slash's stroke, 4-25 pixels a column above the gap on the
// tuning pages) where the box holds ink not the hanzi's.
constexpr int kLeastStrokeRiseShare = 10;
// A place's hanzi as the province its candidates give (湖 read 糊, with 湖
// the next candidate); as read when it names a province already, or when
// no province or two fit alike.
std::string PlaceHanzi(const Piece& p, std::size_t hanzi_count, const std::string& read) {
  const ProvinceName* rows = ProvinceNames();
  for (int i = 0; i < kProvinceCount; ++i)
    if (read == rows[i].chinese) return read;
  const std::vector<HanziCandidates> characters(p.candidates.begin(), p.candidates.begin() + hanzi_count);
  const auto province = ProvinceOfCandidates(characters);
  return province ? *province : read;
}
// True when the GBK text is one of the listed two-hanzi surnames.
bool IsCompoundSurname(const std::string& text) {
  const std::string_view list = shared::CompoundSurnameList();
  for (std::size_t i = 0; i + 3 < list.size(); i += 4)
    if (list.substr(i, 4) == text) return true;
  return false;
}
// True for a hanzi of GB2312's second level (lead byte past 0xD7) that is
// no listed surname. Heavy print puts such look-alikes first (彭 read 堋,
// both PENG), and a surname so rare that neither list nor the common
// level holds it is far less likely than the one listed surname that
// reads alike misread.
bool IsRareUnlistedSurname(uint16_t code) {
  constexpr uint8_t kLastLevelOneLead = 0xD7;
  return (code >> 8) > kLastLevelOneLead && !InGbkList(shared::PageSurnameList(), code);
}
}  // namespace
std::string SurnameHanzi(std::size_t hanzi_count) {
  std::string list(shared::PageSurnameList());
  if (hanzi_count != 1) list += shared::CompoundSurnameList();
  return list;
}
// The hanzi of a name value as the candidates whose readings spell its
// pinyin: the code line's when known, else the value's own Latin part.
// The hanzi as read when no choice spells it. A place's as its province.
std::string SpelledHanzi(PageField field, const Piece& p, std::size_t hanzi_count, const KnownCodeLines& known) {
  std::string read;
  for (std::size_t k = 0; k < hanzi_count; ++k) Append(read, p.chars[k].first);
  if (field == PageField::kBirthPlace || field == PageField::kIssuePlace) return PlaceHanzi(p, hanzi_count, read);
  if (field != PageField::kSurname && field != PageField::kGivenNames) return read;
  std::string latin = LatinNamePart(p);
  if (known.line1 != nullptr) {
    const CodeNames names = NamesOfCodeLine(known.line1);
    latin = field == PageField::kSurname ? names.surname : names.given;
  }
  const std::vector<HanziCandidates> characters(p.candidates.begin(), p.candidates.begin() + hanzi_count);
  const std::string surnames = field == PageField::kSurname ? SurnameHanzi(hanzi_count) : "";
  const auto spelled = field == PageField::kSurname ? SpellNameByPinyin(characters, latin, surnames)
                                                     : SpellGivenNameByPinyin(characters, latin, CommonGivenNameHanzi());
  if (!spelled) {
    // A surname none of whose candidates reads as printed, misread past
    // them (聂 read 矗): the one surname that reads so, of as many hanzi;
    // of any number when none was read at all (曾/ZENG read G).
    if (field != PageField::kSurname) return read;
    const auto only = OnlySurnameReadAs(latin, shared::PageSurnameList(), shared::CompoundSurnameList());
    return only && (only->size() == 2 * hanzi_count || hanzi_count == 0) ? *only : read;
  }
  std::string text;
  for (uint16_t code : *spelled) {
    text += static_cast<char>(code >> 8);
    text += static_cast<char>(code & 0xFF);
  }
  // Two hanzi each of some listed surname are no surname unless listed
  // together (皇甫 spelled 皇富): the one compound surname read so.
  if (field == PageField::kSurname && hanzi_count == 2 && !IsCompoundSurname(text)) {
    const auto only = OnlySurnameReadAs(latin, shared::PageSurnameList(), shared::CompoundSurnameList());
    if (only && only->size() == 4) return *only;
  }
  if (field == PageField::kSurname && hanzi_count == 1 && IsRareUnlistedSurname(spelled->front())) {
    const auto only = OnlySurnameReadAs(latin, shared::PageSurnameList(), shared::CompoundSurnameList());
    if (only && only->size() == 2) return *only;
  }
  return text;
}
// The code line's name a value stored as `field` is; empty for other
// fields and when the code lines are not known.
const std::string& CodeNameOfField(const CodeNames& names, PageField field) {
  static const std::string kNone;
  return field == PageField::kSurname ? names.surname : field == PageField::kGivenNames ? names.given : kNone;
}
int PlaceHanziBoxEnd(const PageLayout& layout, const Piece& p, const RegionBox& box, int glyph) {
  if (glyph <= 0 || 10 * (box.right - box.left + 1) < kMergedHanziTenths * glyph) return box.right;
  const int from = box.left + kPlaceHanziEndFromTenths * glyph / 10;
  const int to = std::min<int>(box.left + kPlaceHanziEndToTenths * glyph / 10, box.right - 2);
  if (to <= from) return box.right;
  const std::vector<int> ink = layout.ColumnInks(layout.work, from, to, p.first, p.last);
  return from + static_cast<int>(std::min_element(ink.begin(), ink.end()) - ink.begin()) - 1;
}
// A place whose hanzi name no province, none fitting its candidates, and
// whose Latin part does not tell one province alone: the hanzi the
// provinces its pinyin lies nearest put where one read hanzi alone is off
// offered as further candidates, nearest the glyph first (see
// ProvinceHanziToMeasure); false when there is none to offer.
bool WidenPlace(const NameSpeller& speller, Piece& p) {
  const auto first_latin = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
  const auto count = static_cast<std::size_t>(first_latin - p.chars.begin());
  if (count == 0 || p.boxes.size() < count || p.candidates.size() < count) return false;
  std::string read;
  for (std::size_t k = 0; k < count; ++k) Append(read, p.chars[k].first);
  const ProvinceName* rows = ProvinceNames();
  for (int i = 0; i < kProvinceCount; ++i)
    if (read == rows[i].chinese) return false;
  std::vector<HanziCandidates> characters(p.candidates.begin(), p.candidates.begin() + count);
  const std::string latin = LettersOf(p.text.substr(std::min(p.text.size(), read.size())));
  const std::vector<std::vector<uint16_t>> wanted = ProvinceHanziToMeasure(characters, latin);
  if (std::all_of(wanted.begin(), wanted.end(), [](const auto& w) { return w.empty(); })) return false;
  std::vector<RegionBox> boxes(p.boxes.begin(), p.boxes.begin() + count);
  // A hanzi boxed with the slash and pinyin after it (湖北/HUBEI read 湖卿,
  // 卿 boxed 3.9 glyph heights wide) is measured by its own columns.
  const int glyph = NameGlyphHeight(p, count);
  for (RegionBox& box : boxes) box.right = static_cast<int16_t>(PlaceHanziBoxEnd(*speller.layout, p, box, glyph));
  const RegionBox region = RegionOf(p);
  WidenPlaceCandidates(speller.page, speller.layout->width, speller.layout->height, region, boxes, characters, wanted);
  std::copy(characters.begin(), characters.end(), p.candidates.begin());
  return true;
}
// The hanzi part of a "hanzi/LATIN" value read again on its own when the
// reading of the whole piece lost it or took it for Latin ("/XV",
// "1/PENG"): next to the slash and the Latin letters its glyphs are cut
// apart less well than alone. Kept when it reads as hanzi only. Likewise
// the hanzi of a name (`name`, the code line's reading of it) none of
// whose candidates spell it, kept then when the new ones do.
void RereadHanziPart(const uint8_t* page, int width, int height, RegionTextLines* lines, Piece& p,
                     const std::string& name) {
  const auto slash = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return c.first == '/'; });
  if (slash == p.chars.end()) return;
  const bool lost = slash == p.chars.begin() || std::any_of(p.chars.begin(), slash, [](const auto& c) {
                      return IsAscii(c.first);
                    });
  const bool misspelled = !lost && !name.empty() && !HanziSpell(p, name);
  if (!lost && !misspelled) return;
  Piece part = p;
  part.right = slash->second - 2;
  if (part.right - part.left < part.Height() / 2) return;
  ReadPiece(page, width, height, lines, part);
  if (part.chars.empty() || std::any_of(part.chars.begin(), part.chars.end(), [](const auto& c) {
        return IsAscii(c.first);
      }))
    return;
  const auto at = static_cast<std::size_t>(slash - p.chars.begin());
  part.chars.insert(part.chars.end(), p.chars.begin() + at, p.chars.end());
  part.candidates.insert(part.candidates.end(), p.candidates.begin() + at, p.candidates.end());
  part.boxes.insert(part.boxes.end(), p.boxes.begin() + at, p.boxes.end());
  part.text.clear();
  for (const auto& c : part.chars) Append(part.text, c.first);
  if (misspelled && !HanziSpell(part, name)) return;
  p.chars = std::move(part.chars);
  p.candidates = std::move(part.candidates);
  p.boxes = std::move(part.boxes);
  p.text = std::move(part.text);
}
// The hanzi of a name as read before its Latin part: the characters
// before the slash, or before the first Latin one when the slash was
// lost.
std::size_t HanziPartEnd(const Piece& p) {
  const auto slash = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return c.first == '/'; });
  if (slash != p.chars.end()) return static_cast<std::size_t>(slash - p.chars.begin());
  const auto first_latin = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
  return static_cast<std::size_t>(first_latin - p.chars.begin());
}
// The tallest hanzi box of a name's hanzi part (its first `end`
// characters): the name's glyph height; 0 when none.
int NameGlyphHeight(const Piece& p, std::size_t end) {
  int glyph_height = 0;
  for (std::size_t k = 0; k < end && k < p.boxes.size(); ++k)
    if (!IsAscii(p.chars[k].first)) glyph_height = std::max(glyph_height, p.boxes[k].bottom - p.boxes[k].top + 1);
  return glyph_height;
}
// True when two neighbouring boxes are the halves of one hanzi cut in two.
bool HanziHalves(const RegionBox& left, const RegionBox& right, int glyph_height) {
  auto narrow = [&](const RegionBox& b) { return 10 * (b.right - b.left + 1) < kNarrowHanziTenths * glyph_height; };
  return narrow(left) && narrow(right) && 10 * (right.right - left.left + 1) <= kJoinedHanziTenths * glyph_height;
}
// The hanzi a name's hanzi part holds, a hanzi cut in two counted once.
std::size_t NameHanziCount(const Piece& p) {
  const std::size_t end = std::min(HanziPartEnd(p), p.boxes.size());
  const int glyph_height = NameGlyphHeight(p, end);
  std::size_t count = end;
  for (std::size_t k = 0; k + 1 < end; ++k) {
    if (IsAscii(p.chars[k].first) || IsAscii(p.chars[k + 1].first)) continue;
    if (HanziHalves(p.boxes[k], p.boxes[k + 1], glyph_height)) {
      --count;
      ++k;
    }
  }
  return count;
}
namespace {
// The put-back hanzi of a name as the candidates that spell its pinyin;
// false when none do.
bool TakeSpelledHanzi(Piece& p, const std::string& name, const std::vector<bool>& restored) {
  const std::size_t count = restored.size();
  if (count == 0 || p.candidates.size() < count || p.chars.size() < count) return false;
  const std::vector<HanziCandidates> characters(p.candidates.begin(), p.candidates.begin() + count);
  const auto spelled = SpellNameByPinyin(characters, name);
  if (!spelled) return false;
  for (std::size_t k = 0; k < count; ++k)
    if (restored[k]) p.chars[k].first = static_cast<uint16_t>(((*spelled)[k] & 0xFF) << 8 | (*spelled)[k] >> 8);
  p.text.clear();
  for (const auto& c : p.chars) Append(p.text, c.first);
  return true;
}
// True when the candidates spell the name's pinyin by hanzi it takes
// without question: a surname's by listed surnames, a given name's by
// hanzi common in given names or by the reader's first candidates (a
// rarer look-alike the reader put further down, 键 fourth for 建 or 衅
// fifth for 欣, is measured against the common hanzi read alike).
bool SpelledByPreferredHanzi(const std::vector<HanziCandidates>& characters, const std::string& name, bool surname,
                             const std::string& surnames) {
  if (surname) {
    const auto spelled = SpellNameByPinyin(characters, name, surnames);
    return spelled &&
           std::all_of(spelled->begin(), spelled->end(), [&](uint16_t code) { return InGbkList(surnames, code); });
  }
  const auto spelled = SpellGivenNameByPinyin(characters, name, CommonGivenNameHanzi());
  if (!spelled) return false;
  for (std::size_t i = 0; i < spelled->size(); ++i)
    if ((*spelled)[i] != characters[i][0] && !InGbkList(CommonGivenNameHanzi(), (*spelled)[i])) return false;
  return true;
}
// A name's hanzi boxed wider than a hanzi with ink not theirs after them:
// each box wider than kWideHanziBoxTwentieths of the name's glyph height
// (`glyph`) ends at the palest column from kHanziEndFromTenths to
// kHanziEndToTenths of a glyph height from its left, when the ink after
// that column rises again.
void TrimBoxesWiderThanAHanzi(const PageLayout& layout, std::vector<RegionBox>& boxes, int glyph) {
  if (glyph <= 0) return;
  for (RegionBox& box : boxes) {
    if (20 * (box.right - box.left + 1) <= kWideHanziBoxTwentieths * glyph) continue;
    const int from = box.left + kHanziEndFromTenths * glyph / 10;
    const int to = std::min<int>(box.left + kHanziEndToTenths * glyph / 10, box.right - 2);
    if (to <= from) continue;
    const std::vector<int> ink =
        layout.ColumnInks(layout.work, from, box.right, std::min(box.top, box.bottom), std::max(box.top, box.bottom));
    const auto end = std::min_element(ink.begin(), ink.begin() + (to - from + 1));
    // Ink rising past the palest column again: a stroke not the hanzi's.
    // A hanzi whose ink thins out to the box's end holds all of it.
    if (*std::max_element(end, ink.end()) < *end + glyph / kLeastStrokeRiseShare) continue;
    box.right = static_cast<int16_t>(from + (end - ink.begin()) - 1);
  }
}
}  // namespace
// A name none of whose candidates spell its pinyin (the code line's), a
// surname none of whose listed surnames' candidates do (雷 read 蕾, which
// reads LEI too), or a given name spelled by a rare hanzi the reader did
// not put first (键 for 建), gets the hanzi its pinyin calls for nearest each glyph
// as further candidates; a surname's among the surnames, a given name's
// with the nearest of those common in given names. A glyph boxed with the
// slash or a neighbour's stroke is measured up to where its hanzi ends.
void WidenName(const NameSpeller& speller, Piece& p, const std::string& name, bool surname,
               const std::vector<bool>& restored) {
  const uint8_t* page = speller.page;
  const int width = speller.layout->width, height = speller.layout->height;
  const auto first_latin = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
  const auto count = static_cast<std::size_t>(first_latin - p.chars.begin());
  if (count == 0 || p.boxes.size() < count) return;
  std::vector<HanziCandidates> characters(p.candidates.begin(), p.candidates.begin() + count);
  const std::string surnames = surname ? SurnameHanzi(count) : std::string();
  std::vector<RegionBox> boxes(p.boxes.begin(), p.boxes.begin() + count);
  TrimBoxesWiderThanAHanzi(*speller.layout, boxes, NameGlyphHeight(p, count));
  const RegionBox region = RegionOf(p);
  if (SpelledByPreferredHanzi(characters, name, surname, surnames)) {
    // Spelled by hanzi taken without question, but a homophone names draw
    // on more may lie nearer the glyph.
    if (surname) return;
    const auto spelled = SpellGivenNameByPinyin(characters, name, CommonGivenNameHanzi());
    if (!spelled) return;
    const std::vector<RegionBox> read_boxes(p.boxes.begin(), p.boxes.begin() + count);
    PutNearerCommonHomophonesFirst(page, width, height, region, boxes, read_boxes, characters, *spelled, name);
    std::copy(characters.begin(), characters.end(), p.candidates.begin());
    return;
  }
  const std::string_view preferred = surname ? std::string_view(surnames) : CommonGivenNameHanzi();
  const std::vector<HanziCandidates> read(characters);
  WidenNameCandidates(page, width, height, region, boxes, characters, name, surname, preferred, restored);
  // Still spelling no hanzi the pinyin calls for (健 read 傩 for JIAN), with
  // as many hanzi as the pinyin's fewest syllables: the pinyin beside the
  // name and the held code line's spelling both say which syllable each
  // glyph reads as, so a glyph none of whose candidates reads as any
  // syllable its place can take is given the nearest hanzi read so
  // however far it lies.
  if (!SpellNameByPinyin(characters, name, surnames) && FewestPinyinSyllables(name) == static_cast<int>(count)) {
    std::vector<bool> unread(count, false);
    const auto splits = SyllableSplits(name, count, kMostNameSplits);
    for (std::size_t i = 0; i < count; ++i)
      unread[i] = std::none_of(characters[i].begin(), characters[i].end(), [&](uint16_t code) {
        return code != 0 && std::any_of(splits.begin(), splits.end(), [&](const auto& split) {
                 const auto readings = surname ? HanziReadings(code) : GivenNameReadings(code);
                 return std::find(readings.begin(), readings.end(), split[i]) != readings.end();
               });
      });
    if (std::any_of(unread.begin(), unread.end(), [](bool b) { return b; })) {
      std::vector<HanziCandidates> far(read);
      WidenNameCandidates(page, width, height, region, boxes, far, name, surname, preferred, unread);
      for (std::size_t i = 0; i < count; ++i)
        if (unread[i]) characters[i] = far[i];
    }
  }
  // Spelled now, a given name's hanzi are weighed against the homophones
  // names draw on more as those spelled without widening are (鹏虹 read
  // with 鹏 put back, 虹 the reader's first for a printed 红).
  if (!surname) {
    if (const auto spelled = SpellGivenNameByPinyin(characters, name, CommonGivenNameHanzi())) {
      const std::vector<RegionBox> read_boxes(p.boxes.begin(), p.boxes.begin() + count);
      PutNearerCommonHomophonesFirst(page, width, height, region, boxes, read_boxes, characters, *spelled, name);
    }
  }
  std::copy(characters.begin(), characters.end(), p.candidates.begin());
}
// A name's hanzi spelled by `name`, the code line's pinyin of it: hanzi
// the reader lost put back, the candidates widened by the hanzi the pinyin
// calls for.
void SpellNameHanzi(const NameSpeller& speller, Piece& p, const std::string& name, bool surname) {
  if (!p.named.empty()) {
    // Candidates widened for another name.
    for (HanziCandidates& c : p.candidates) std::fill(c.begin() + kReadHanziCandidates, c.end(), 0);
  }
  CutSlashOffLastHanzi(speller, p, name, surname);
  const Piece before = p;
  std::vector<bool> restored = CutUnreadNameFromInk(p, name, *speller.layout);
  if (restored.empty()) restored = RestoreLostHanzi(p, name, *speller.layout);
  if (restored.empty()) restored = RegroupNameHanzi(p, name, *speller.layout);
  if (restored.empty()) restored = RecoverLostHanziPart(p, name, *speller.layout);
  if (restored.empty()) restored = RecoverHanziBeforeMisreadLetters(p, name, *speller.layout);
  if (restored.empty()) restored = RestoreHanziBoxedWithTheLatin(p, name, *speller.layout);
  if (restored.empty()) restored = RecutHanziBoxedWithTheirNeighbours(p, name, surname, *speller.layout);
  if (restored.empty()) restored = RecutHanziBoxedShort(p, name, surname, *speller.layout);
  if (restored.empty()) restored = RecutHanziPartReadShort(p, name, *speller.layout);
  if (restored.empty()) restored = RecutHanziReadAsMarks(p, name, surname, *speller.layout);
  WidenName(speller, p, name, surname, restored);
  if (!restored.empty() && !TakeSpelledHanzi(p, name, restored)) p = before;
  p.named = name;
  p.named_surname = surname;
}

bool SpellRecutNameHanzi(const NameSpeller& speller, Piece& p, const std::string& name, bool surname) {
  Piece recut = p;
  std::vector<bool> restored = RecutHanziBoxedWithTheirNeighbours(recut, name, surname, *speller.layout);
  if (restored.empty()) restored = RecutHanziBoxedInParts(recut, name, surname, *speller.layout);
  if (restored.empty()) restored = RecutNameReadAsHanziAndMarks(recut, name, surname, *speller.layout);
  if (restored.empty()) return false;
  WidenName(speller, recut, name, surname, restored);
  if (!TakeSpelledHanzi(recut, name, restored)) return false;
  recut.named = name;
  recut.named_surname = surname;
  p = std::move(recut);
  return true;
}

}  // namespace mirrit::travel::labelled
