// Values of a data page into their slots: by their label, and when the
// label was not read by the code lines or by their own content.
#include "recognition/travel/document/passport/page_labelled_fields_internal.h"

#include "recognition/travel/document/passport/page_labelled_fields.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "recognition/shared/chinese_surnames.h"
#include "recognition/shared/common_given_name_hanzi.h"
#include "recognition/travel/document/code_line_decoding.h"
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

int SlotOf(PageField field) {
  switch (field) {
    case PageField::kSurname: return kSurnameSlot;
    case PageField::kGivenNames: return kGivenSlot;
    case PageField::kSex: return kSexSlot;
    case PageField::kPersonalNumber: return kPersonalSlot;
    case PageField::kBirthDate: return kBirthSlot;
    case PageField::kBirthPlace: return kBirthPlaceSlot;
    case PageField::kIssueDate: return kIssueSlot;
    case PageField::kIssuePlace: return kIssuePlaceSlot;
    case PageField::kExpiryDate: return kExpirySlot;
    case PageField::kNone: break;
  }
  return -1;
}
namespace {
bool IsPair(PageField field) {
  return field == PageField::kSurname || field == PageField::kGivenNames || field == PageField::kBirthPlace ||
         field == PageField::kIssuePlace;
}
void WriteSlot(TravelDocSlot& slot, const std::string& text, int left, int right, int first, int last) {
  const std::size_t n = std::min(text.size(), kTravelDocSlotTextSize - 1);
  std::memcpy(slot.text, text.data(), n);
  slot.text[n] = '\0';
  slot.left = left;
  slot.right = right;
  slot.top = first;
  slot.bottom = last;
}
}  // namespace
// The label piece above a value: the nearest above it within reach whose
// columns meet the value's or start near its start.
const Piece* LabelAbove(const std::vector<Piece>& pieces, const Piece& value) {
  const Piece* best = nullptr;
  int best_distance = 0;
  for (const Piece& p : pieces) {
    if (!p.label.is_label) continue;
    const int distance = p.first - value.last;  // rows as stored: above means higher
    if (distance < -4 || distance > kLabelReach * value.Height()) continue;
    const bool meets = std::abs(p.left - value.left) <= kColumnSlack || (p.left <= value.left && p.right >= value.left + 10);
    if (!meets) continue;
    if (best == nullptr || distance < best_distance) {
      best = &p;
      best_distance = distance;
    }
  }
  return best;
}
// A value into its slot, or its two slots split at the first "/". A name
// whose hanzi were not spelled by its code line's pinyin yet (its Latin
// part lost or misread: stored by its label, its place or its hanzi) is
// spelled so first.
void StoreValue(TravelDocSlots* slots, PageField field, const Piece& read_value, const KnownCodeLines& known,
                const NameSpeller& speller) {
  // A value failing its field's checks as read (touching glyphs of heavy
  // print read as one) is read again in its ink's core.
  std::optional<Piece> core = CoreReadingOfFailingValue(speller.page, speller.layout->width, speller.layout->height,
                                                        speller.read, field, read_value, known.line2);
  // A place's pinyin read as hanzi after a box holding its hanzi and slash
  // would vote for a province by a hanzi it does not print (福建/FUJIAN
  // read 御州 was taken for 贵州).
  if (field == PageField::kBirthPlace || field == PageField::kIssuePlace) {
    Piece trimmed = core ? *core : read_value;
    if (DropPinyinReadAsHanziAfterSlashBox(trimmed)) core = std::move(trimmed);
  }
  const Piece& value = core ? *core : read_value;
  const std::string& name = CodeNameOfField(speller.names, field);
  const bool surname = field == PageField::kSurname;
  // Spelled for this name already; a given name of the surname's pinyin
  // (贾佳/JIA JIA) was spelled as the surname, among the surnames.
  const bool named = value.named == name && value.named_surname == surname;
  Piece spelled;
  // Only with no more hanzi than the pinyin's fewest syllables: a hanzi
  // more is most often the Latin part misread (薛/XUE read 薛已), whose
  // glyphs would be taken for the name's.
  bool spell = !name.empty() && !named && static_cast<int>(NameHanziCount(value)) <= FewestPinyinSyllables(name);
  if (spell) {
    spelled = value;
    if (value.named.empty())
      RereadHanziPart(speller.page, speller.layout->width, speller.layout->height, speller.read, spelled, name);
    SpellNameHanzi(speller, spelled, name, surname);
  }
  // More hanzi than the pinyin has syllables, whether spelled already (a
  // value whose Latin letters named it) or not.
  const bool hanzi_over = !name.empty() && static_cast<int>(NameHanziCount(value)) > FewestPinyinSyllables(name);
  if (!spell && !name.empty() && (!named || hanzi_over)) {
    // The slash and pinyin read as hanzi after the name's (宇/YU read 字州):
    // its first hanzi, one per syllable, when they spell the name.
    Piece cut = value;
    if (CutOffLatinReadAsHanzi(speller, cut, name)) {
      SpellNameHanzi(speller, cut, name, surname);
      if (HanziSpellName(cut, name, surname)) {
        spelled = std::move(cut);
        spell = true;
      }
    }
    // Its first hanzi boxed two at a time, the slash and pinyin with them
    // (伟磊/WEILEI read 糖脚旧): its ink cut again.
    if (!spell) {
      spelled = value;
      spell = SpellRecutNameHanzi(speller, spelled, name, surname);
    }
  }
  if (!spell && (field == PageField::kBirthPlace || field == PageField::kIssuePlace)) {
    spelled = value;
    spell = WidenPlace(speller, spelled);
  }
  const Piece& p = spell ? spelled : value;
  const int slot = SlotOf(field);
  if (field == PageField::kPersonalNumber) {
    WriteSlot(slots->slot[slot], NumberWithDigitPutBack(p, known.line2), p.left, p.right, p.first, p.last);
    return;
  }
  if (!IsPair(field)) {
    WriteSlot(slots->slot[slot], p.text, p.left, p.right, p.first, p.last);
    return;
  }
  // Split at the "/", or where the hanzi give way to Latin when the slash
  // was lost.
  auto split = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return c.first == '/'; });
  const bool slash = split != p.chars.end();
  if (!slash) split = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
  const std::string before = SpelledHanzi(field, p, static_cast<std::size_t>(split - p.chars.begin()), known);
  std::string after;
  const auto latin = slash ? split + 1 : split;
  if (split != p.chars.end())
    for (auto it = latin; it != p.chars.end(); ++it) Append(after, it->first);
  // A place whose hanzi name a province but whose pinyin was not read:
  // the pinyin after them tells it among the provinces sharing a hanzi
  // with it.
  if ((field == PageField::kBirthPlace || field == PageField::kIssuePlace) && LettersOf(after).empty()) {
    const ProvinceName* rows = ProvinceNames();
    for (int i = 0; i < kProvinceCount; ++i) {
      if (before != rows[i].chinese) continue;
      // A place is spelled only by widening its hanzi (WidenPlace).
      const int told = ProvinceOfPinyinAfterHanzi(speller, p, i, spell);
      if (told == i) break;
      const int middle = split != p.chars.end() ? split->second : p.right;
      WriteSlot(slots->slot[slot], rows[told].chinese, p.left, middle, p.first, p.last);
      WriteSlot(slots->slot[slot + 1], rows[told].pinyin, middle, p.right, p.first, p.last);
      return;
    }
  }
  // A place naming no province as read, neither in hanzi nor in Latin:
  // the province its hanzi glyphs lie clearly nearest.
  // A place read as hanzi alone (its pinyin read as hanzi too, 潞南厕斛 of
  // 湖南/HUNAN) is measured by the reader's boxes of its first hanzi.
  if ((field == PageField::kBirthPlace || field == PageField::kIssuePlace) && !NamesProvince(before) &&
      !NamesProvince(LettersOf(after))) {
    // Letters read at its end alone: the province whose pinyin they end
    // where they stand tells it before its glyphs, heavy print measured
    // near many (黑龙江/HEILONGJIANG read 暴盒㈤嚏8 ONGWG lay nearest 安徽
    // by the letters among the glyphs' nearest).
    const bool unmatched = ProvinceNearestRead(p.text) < 0;
    const int tail = unmatched ? ProvinceOfPinyinTail(p) : -1;
    const int province = tail >= 0 ? tail : ProvinceOfPlaceGlyphs(speller, p, unmatched);
    if (province >= 0) {
      const int middle = split != p.chars.end() ? split->second : p.right;
      WriteSlot(slots->slot[slot], ProvinceNames()[province].chinese, p.left, middle, p.first, p.last);
      WriteSlot(slots->slot[slot + 1], ProvinceNames()[province].pinyin, latin != p.chars.end() ? latin->second : middle,
                p.right, p.first, p.last);
      return;
    }
  }
  if (split == p.chars.end()) {
    WriteSlot(slots->slot[slot], before, p.left, p.right, p.first, p.last);
    return;
  }
  WriteSlot(slots->slot[slot], before, p.left, split->second, p.first, p.last);
  if (latin != p.chars.end()) WriteSlot(slots->slot[slot + 1], after, latin->second, p.right, p.first, p.last);
}
void StorePlaceProvince(TravelDocSlots* slots, PageField field, int province, const Piece& p) {
  const int slot = SlotOf(field);
  const int middle = (p.left + p.right) / 2;
  WriteSlot(slots->slot[slot], ProvinceNames()[province].chinese, p.left, middle, p.first, p.last);
  WriteSlot(slots->slot[slot + 1], ProvinceNames()[province].pinyin, middle, p.right, p.first, p.last);
}
void StoreVouchedDate(TravelDocSlots* slots, const Piece& p) {
  WriteSlot(slots->slot[SlotOf(p.vouched_field)], p.vouched_date, p.left, p.right, p.first, p.last);
}
// True when the hanzi before a piece's first Latin character have
// candidates that spell `latin`.
bool HanziSpell(const Piece& p, const std::string& latin) {
  const auto first_latin = std::find_if(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
  const auto count = static_cast<std::size_t>(first_latin - p.chars.begin());
  if (count == 0 || latin.empty()) return false;
  const std::vector<HanziCandidates> characters(p.candidates.begin(), p.candidates.begin() + count);
  return SpellNameByPinyin(characters, latin).has_value();
}
namespace {
// YYMMDD of code line 2 at `at`, as a number, -1 when not six digits.
int CodeDate(const char* line2, int at) {
  if (line2 == nullptr || static_cast<int>(std::strlen(line2)) < at + 6) return -1;
  int v = 0;
  for (int k = at; k < at + 6; ++k) {
    if (line2[k] < '0' || line2[k] > '9') return -1;
    v = v * 10 + (line2[k] - '0');
  }
  return v;
}
// The piece a value was stored from: the one not a label whose box is the
// slot's.
const Piece* StoredValuePiece(const std::vector<Piece>& pieces, const TravelDocSlot& slot) {
  const Piece* found = nullptr;
  for (const Piece& p : pieces)
    if (p.stored && !p.label.is_label && p.left == slot.left && p.first == slot.top && p.last == slot.bottom)
      found = &p;
  return found;
}
// A name's neighbour found in its column, kept only where it is a value
// not yet stored that does not read as a date.
const Piece* UnstoredNonDateValue(const Piece* p) {
  if (p == nullptr || p->label.is_label || p->stored || PrintedDateNumber(p->text) > 0) return nullptr;
  return p;
}
// The given names under a label read as none (名/Given names read
// "石/1VC”8Q") and not told by their text: the surname's value, however
// it was stored, has them next below it in its column, no label read
// between them, as tall as it (the label's smaller print lies between),
// read or not (宇志/YUZHI of heavy print read as nothing is cut from its
// ink by the code line's pinyin); null when there is none such, or it
// reads as a date.
const Piece* GivenNamesBelowSurname(const std::vector<Piece>& pieces, const TravelDocSlot& stored_surname) {
  const Piece* surname = StoredValuePiece(pieces, stored_surname);
  if (surname == nullptr) return nullptr;
  const auto in_column = [&](const Piece& p) { return std::abs(p.left - surname->left) <= kColumnSlack; };
  const Piece* below = nullptr;
  for (const Piece& p : pieces) {
    // Rows as stored: below means lower.
    if (p.last >= surname->first || !in_column(p)) continue;
    if (surname->first - p.last > kLabelReach * surname->Height()) continue;
    if (!p.label.is_label && 4 * p.Height() < 3 * surname->Height()) continue;
    if (below == nullptr || p.first > below->first) below = &p;
  }
  return UnstoredNonDateValue(below);
}
// The surname over given names stored while the surname was not (its
// Latin part lost, 崔/CUI read 着, and the given names' label read as
// none, 名/Given names read "石/1VQ“”创"): the given names' value, however
// it was stored, has it next above it in its column, no label read
// between them, as tall as it (the label's smaller print lies between);
// null when there is none such, or it reads as a date.
const Piece* SurnameAboveGivenNames(const std::vector<Piece>& pieces, const TravelDocSlot& stored_given) {
  const Piece* given = StoredValuePiece(pieces, stored_given);
  if (given == nullptr) return nullptr;
  const Piece* above = nullptr;
  for (const Piece& p : pieces) {
    // Rows as stored: above means higher.
    if (p.first <= given->last || std::abs(p.left - given->left) > kColumnSlack) continue;
    if (p.first - given->last > kLabelReach * given->Height()) continue;
    if (!p.label.is_label && 4 * p.Height() < 3 * given->Height()) continue;
    if (above == nullptr || p.first < above->first) above = &p;
  }
  return UnstoredNonDateValue(above);
}
// Values whose label was not read, told by the code lines: a name whose
// Latin part is the surname or the given names of line 1 (the upper one is
// the surname when both read alike), a date that is line 2's birth or
// expiry, and then the one date left between them the issue; the number
// stored.
int StoreByCodeLines(const std::vector<Piece>& pieces, bool* filled, TravelDocSlots* slots,
                     const KnownCodeLines& known, const NameSpeller& speller) {
  if (known.line1 == nullptr || known.line2 == nullptr) return 0;
  int stored = 0;
  auto store = [&](PageField field, const Piece& p) {
    const int slot = SlotOf(field);
    if (filled[slot] || p.stored) return;
    filled[slot] = true;
    p.stored = true;
    StoreValue(slots, field, p, known, speller);
    ++stored;
  };
  const CodeNames names = NamesOfCodeLine(known.line1);
  // Pieces run from the top of the page down: the surname is met first.
  for (const Piece& p : pieces) {
    if (p.label.is_label || p.stored || p.text.empty()) continue;
    const std::string latin = LatinNamePart(p);
    // A value of hanzi alone is a name whose slash and Latin part the
    // reading lost ("许" of 许/XU, "文" of 文/WEN in a pale serif face) when
    // its hanzi's candidates spell the name (on the independently drawn
    // pages 10001-11000 it stored both names of such a page, and no value
    // wrongly).
    const bool hanzi_only = std::none_of(p.chars.begin(), p.chars.end(), [](const auto& c) { return IsAscii(c.first); });
    if (latin.empty() && !hanzi_only) continue;
    // The Latin part as printed, or, when it is misread ("志Z") or lost,
    // hanzi whose candidates spell the name.
    if (!filled[kSurnameSlot] && (latin == names.surname || (latin != names.given && HanziSpell(p, names.surname)))) {
      store(PageField::kSurname, p);
    } else if (latin == names.given || (latin != names.surname && HanziSpell(p, names.given))) {
      store(PageField::kGivenNames, p);
    }
  }
  if (filled[kSurnameSlot] && !filled[kGivenSlot] && !names.given.empty())
    if (const Piece* given = GivenNamesBelowSurname(pieces, slots->slot[kSurnameSlot]))
      store(PageField::kGivenNames, *given);
  if (filled[kGivenSlot] && !filled[kSurnameSlot] && !names.surname.empty())
    if (const Piece* surname = SurnameAboveGivenNames(pieces, slots->slot[kGivenSlot]))
      store(PageField::kSurname, *surname);
  const int birth = CodeDate(known.line2, 13), expiry = CodeDate(known.line2, 21);
  if (birth < 0 || expiry < 0) return stored;
  std::vector<std::pair<int, const Piece*>> others;
  for (const Piece& p : pieces) {
    if (p.label.is_label || p.stored) continue;
    const int date = PrintedDateNumber(p.text);
    if (date == 0) continue;
    if (date % 1000000 == birth) {
      store(PageField::kBirthDate, p);
    } else if (date % 1000000 == expiry) {
      store(PageField::kExpiryDate, p);
    } else {
      others.emplace_back(date, &p);
    }
  }
  if (others.size() == 1) store(PageField::kIssueDate, *others[0].second);
  // No other date read whole: the one value left whose text fits an issue
  // date the expiry allows ("07 IM 2006").
  if (others.empty() && !filled[kIssueSlot]) {
    const Piece* issue = nullptr;
    int fitting = 0;
    for (const Piece& p : pieces) {
      if (p.label.is_label || p.stored || p.text.empty() || PrintedDateNumber(p.text) > 0) continue;
      if (!IssueDateOfExpiry(p.text, known.line2 + 21)) continue;
      issue = &p;
      ++fitting;
    }
    if (fitting == 1) store(PageField::kIssueDate, *issue);
  }
  return stored;
}
}  // namespace
// Values whose label was not read, by their own text: the sex (男 or 女
// first), a personal number (15 or more digits), and dates, which on a
// data page come birth before issue before expiry; the number stored.
int StoreByContent(const std::vector<Piece>& pieces, bool* filled, TravelDocSlots* slots, const KnownCodeLines& known,
                   const NameSpeller& speller) {
  static const std::string kMale = "\xC4\xD0", kFemale = "\xC5\xAE";  // 男 女
  std::vector<std::pair<int, const Piece*>> dates;
  int stored = 0;
  auto store = [&](PageField field, const Piece& p) {
    const int slot = SlotOf(field);
    if (filled[slot]) return;
    filled[slot] = true;
    p.stored = true;
    StoreValue(slots, field, p, known, speller);
    ++stored;
  };
  for (const Piece& p : pieces) {
    if (p.label.is_label || p.text.empty()) continue;
    if (p.text.rfind(kMale, 0) == 0 || p.text.rfind(kFemale, 0) == 0) {
      store(PageField::kSex, p);
      continue;
    }
    const auto digits = std::count_if(p.text.begin(), p.text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    // Counted in characters: a mark read for a sliver ("21●0202194411●045336")
    // is two bytes of the text.
    const auto others = static_cast<int>(p.chars.size()) - static_cast<int>(digits);
    if (digits >= kLeastPersonalDigits && others <= kMostOtherPersonalChars) {
      store(PageField::kPersonalNumber, p);
      continue;
    }
    if (const int date = PrintedDateNumber(p.text)) dates.emplace_back(date, &p);
  }
  // The surname is the value right above the given names' label, read or
  // not: a surname read as nothing is cut from its ink by the code line's
  // pinyin, and what lies above it is its own label (姓/Surname read
  // "斟SUM O", not a label, was taken for 吴/WU and spelled 毋).
  for (const Piece& label : pieces) {
    if (!label.label.is_label || label.label.field != PageField::kGivenNames || filled[kSurnameSlot]) continue;
    const Piece* above = nullptr;
    for (const Piece& p : pieces) {
      if (p.label.is_label || p.first <= label.last) continue;
      if (std::abs(p.left - label.left) > kColumnSlack) continue;
      if (above == nullptr || p.first < above->first) above = &p;
    }
    if (above != nullptr && above->first - label.last <= kLabelReach * label.Height()) store(PageField::kSurname, *above);
  }
  // Neither place's label read: two values naming provinces, told apart
  // by what their unread labels still show (出 or 生 over the birth's, 签
  // or 发 over the issue's), else by their columns (LeftPlaceLeaning), else
  // the birth's row above the issue's. With fewer than two naming one as
  // read, values the provinces' matching takes for one count too (宁熨/
  // NINGX A of 宁夏/NINGXIA, its I lost).
  if (!filled[kBirthPlaceSlot] && !filled[kIssuePlaceSlot]) {
    std::vector<const Piece*> places;
    for (const Piece& p : pieces)
      if (!p.label.is_label && !p.stored && NamesPlace(p, speller.names)) places.push_back(&p);
    if (places.size() < 2)
      for (const Piece& p : pieces)
        if (!p.label.is_label && !p.stored && !NamesProvince(p) && ReadsAsPlace(p, speller.names))
          places.push_back(&p);
    if (places.size() == 2 && places[0]->first != places[1]->first) {
      int leaning = PlaceLeaning(pieces, *places[0]) - PlaceLeaning(pieces, *places[1]);
      if (leaning == 0) leaning = BirthDateColumnLeaning(dates, *places[0]) - BirthDateColumnLeaning(dates, *places[1]);
      if (leaning == 0) leaning = LeftPlaceLeaning(*places[0], *places[1]);
      if (leaning < 0 || (leaning == 0 && places[0]->first < places[1]->first)) std::swap(places[0], places[1]);
      store(PageField::kBirthPlace, *places[0]);
      store(PageField::kIssuePlace, *places[1]);
    } else if (places.size() == 1) {
      // One alone goes where what is left of its label leans; the other
      // place is then looked for as under one label read.
      const int leaning = PlaceLeaning(pieces, *places[0]);
      if (leaning != 0) store(leaning > 0 ? PageField::kBirthPlace : PageField::kIssuePlace, *places[0]);
    }
  }
  // A place whose label was not read: the one value left naming a province.
  const bool birth_place = filled[kBirthPlaceSlot], issue_place = filled[kIssuePlaceSlot];
  if (birth_place != issue_place) {
    const Piece* place = nullptr;
    int places = 0;
    // A value beginning with a province's hanzi counts (天津/TIANJIN read
    // "天津酗脚", its slash and pinyin read as hanzi), but not the code
    // line's name.
    const auto begins_as_place = [&](const Piece& p) {
      if (!BeginsWithProvince(p.text)) return false;
      const std::string latin = LatinNamePart(p);
      return latin.empty() || (latin != speller.names.surname && latin != speller.names.given);
    };
    for (const Piece& p : pieces)
      if (!p.label.is_label && !p.stored && (NamesPlace(p, speller.names) || begins_as_place(p))) {
        place = &p;
        ++places;
      }
    // None names one as read: the one value left of two or three hanzi
    // that the provinces' matching takes for one ("量庆/C OIG ING" of
    // 重庆/CHONGQING in heavy print), not a name of the code line.
    if (places == 0)
      for (const Piece& p : pieces)
        if (!p.label.is_label && !p.stored && ReadsAsPlace(p, speller.names) && !OneHanziOfAPlaceAlone(p)) {
          place = &p;
          ++places;
        }
    // Nor that: the one value left whose reading in its ink's core names
    // a province (西藏/XIZANG read 西G, 湖北/HUBEI read MW BE in heavy
    // print whose glyphs touch).
    std::optional<Piece> core;
    if (places == 0)
      for (const Piece& p : pieces) {
        if (p.label.is_label || p.stored || p.text.empty() || PrintedDateNumber(p.text) > 0) continue;
        const std::string latin = LatinNamePart(p);
        if (!latin.empty() && (latin == speller.names.surname || latin == speller.names.given)) continue;
        std::optional<Piece> reread = CoreReadingNamingProvince(speller.page, speller.layout->width,
                                                                speller.layout->height, speller.read, p);
        if (!reread) continue;
        place = &p;
        core = std::move(reread);
        ++places;
      }
    if (places == 1) {
      const PageField field = birth_place ? PageField::kIssuePlace : PageField::kBirthPlace;
      if (core) {
        place->stored = true;
        store(field, *core);
      } else {
        store(field, *place);
      }
    }
  }
  if (dates.size() == 3) {
    std::sort(dates.begin(), dates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    store(PageField::kBirthDate, *dates[0].second);
    store(PageField::kIssueDate, *dates[1].second);
    store(PageField::kExpiryDate, *dates[2].second);
  }
  return stored + StoreByCodeLines(pieces, filled, slots, known, speller);
}

}  // namespace mirrit::travel::labelled
