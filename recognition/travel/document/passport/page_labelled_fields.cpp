// Field location on a Chinese data page by its labels: pieces cut, read,
// told apart and stored.
#include "recognition/travel/document/passport/page_labelled_fields.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "recognition/shared/chinese_surnames.h"
#include "recognition/shared/common_given_name_hanzi.h"
#include "recognition/travel/document/dates/date_centuries.h"
#include "recognition/travel/document/dates/issue_by_expiry.h"
#include "recognition/travel/document/passport/code_name_match.h"
#include "recognition/travel/document/passport/hanzi_readings.h"
#include "recognition/travel/document/passport/name_glyph_candidates.h"
#include "recognition/travel/document/passport/name_spelling.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/passport/page_labelled_fields_internal.h"
#include "recognition/travel/document/passport/page_layout.h"
#include "recognition/travel/document/passport/pinyin_syllables.h"
#include "recognition/travel/document/passport/province_names.h"
#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/region_recognisers.h"

namespace mirrit::travel::labelled {

namespace {
// The area's pieces cut at ink `contrast_share` (see BinariseFaintInk)
// and read: labels first, a piece right under a label as its value, one
// under the personal number's label as digits, a name's hanzi widened by
// its pinyin. With `vouching_line2` (a code line 2 whose checks hold) a
// birth or an expiry it gives whole is taken from it (`today` YYYYMMDD).
std::vector<Piece> CutAndReadPieces(const uint8_t* page, const PageTextArea& a, const CodeNames& names,
                                    const char* vouching_line2, int today, PageLayout& layout, RegionTextLines* read,
                                    int contrast_share, std::vector<Piece>* cut = nullptr) {
  const int width = layout.width, height = layout.height;
  const NameSpeller speller{page, &layout, read, names};
  SharpenedInk sharpened(page, width, height);
  std::vector<Piece> pieces;
  if (cut != nullptr) {
    // Cut so already, the layout's ink with it.
    pieces = std::move(*cut);
  } else {
    BinariseFaintInk(layout, a, contrast_share);
    // From the top of the page downwards: labels are met before their values.
    std::vector<FlagRun> lines = LineRuns(layout, a);
    std::reverse(lines.begin(), lines.end());
    for (const FlagRun& line : lines) CutLine(layout, a, line, pieces);
  }
  // A line whose first piece is no label holds values only: its other
  // pieces are read whole at once.
  int value_line_first = -1, value_line_last = -1;
  for (Piece& p : pieces) {
    // Labels are read before the values below them: a piece right under a
    // label is its value, and one under the personal number's label is
    // read as digits at once.
    const Piece* above = LabelAbove(pieces, p);
    const bool under_label = above != nullptr && above->first - p.last < p.Height();
    const bool value_line = p.first == value_line_first && p.last == value_line_last;
    if (!value_line && !under_label && ReadLabelPart(page, width, height, read, p, &sharpened)) continue;
    const bool opens_value_line = !value_line;
    if (!value_line) {
      value_line_first = p.first;
      value_line_last = p.last;
    }
    // The value of a field the slots do not keep (type, country code,
    // passport number, nationality, authority) is not read.
    if (under_label && above->label.field == PageField::kNone) continue;
    // Nor is a birth's or an expiry's right under its label, read whole,
    // when code line 2 holds its checks and leaves the date's century
    // beyond doubt: the code line's date wins over the print's but for the
    // century (see TakeVouchedCodeDates), and heavy print costs most to
    // read in the dates. A label read in part may be another's (出生地点
    // read 出生期, taken for the birth's date): its value is read and told
    // by its content.
    const PageField date = under_label ? above->label.field : PageField::kNone;
    if (vouching_line2 != nullptr && (date == PageField::kBirthDate || date == PageField::kExpiryDate) &&
        above->label.also == PageField::kNone && HoldsWholeLabel(above->text, date)) {
      p.vouched_date = CenturyCertainCodeDate(vouching_line2, date == PageField::kBirthDate, today);
      if (!p.vouched_date.empty()) {
        p.vouched_field = date;
        continue;
      }
    }
    p.digits_read = under_label && above->label.field == PageField::kPersonalNumber;
    EngineFlags().DigitFieldFlag = p.digits_read ? 1 : 0;
    ReadPiece(page, width, height, read, p);
    EngineFlags().DigitFieldFlag = 0;
    // A name whose hanzi, slash and pinyin heavy print runs together reads
    // as nothing at all: read again in its ink's core. (Values under no
    // label read are left: their pieces read as nothing are mostly no
    // value, and reading them again cost a thirtieth of the page pass.)
    const bool under_name = under_label && (above->label.field == PageField::kSurname ||
                                            above->label.field == PageField::kGivenNames);
    if (p.text.empty() && under_name) {
      if (auto core = CoreReadingOfUnreadValue(page, width, height, read, p)) p = std::move(*core);
    }
    p.label = BestLabel(p.text).match;
    if (p.label.is_label) {
      // A label no wider than a label part, read whole (性别/Sex), holds no
      // values on its line: the pieces after it are read by their first
      // columns as labels are. Read whole as values, the long label after
      // it (个人身份号码/Personal No.) cost three times its label part.
      if (opens_value_line) value_line_first = value_line_last = -1;
      continue;
    }
    // The code line's name the value's Latin part is; a place's pinyin is
    // no name's, however near it reads.
    const auto name_of = [&](const Piece& piece) {
      const std::string latin = LatinNamePart(piece);
      return NamesProvince(piece) ? CodeNameOfExactLatin(latin, names)
                                  : CodeNameOfLatin(latin, names.surname, names.given);
    };
    RereadHanziPart(page, width, height, read, p, name_of(p));
    // A label whose small Latin print took its last hanzi for a letter
    // ("签发地A/P05U") names its field once its hanzi are read alone.
    p.label = BestLabel(p.text).match;
    if (p.label.is_label) continue;
    // Again after the hanzi part was read alone: a value read first with
    // its hanzi lost ("/ZHANG") or a hanzi taken for a letter ("松B/SONGGUO")
    // shows its Latin part only now.
    // A value read as Latin letters alone, its hanzi part and slash lost,
    // is the name its letters end in.
    std::string name = name_of(p);
    if (name.empty()) name = CodeNameOfLatinOnly(p, names);
    // A name under its own label read as nothing at all is that label's
    // name, spelled from its ink by the code line's pinyin.
    if (name.empty() && p.chars.empty() && under_name)
      name = above->label.field == PageField::kSurname ? names.surname : names.given;
    // Its field is not known yet: a value of the surname's pinyin is taken
    // for the surname, and spelled again when stored as the given names.
    if (!name.empty()) SpellNameHanzi(speller, p, name, name == names.surname);
  }
  return pieces;
}
}  // namespace

}  // namespace mirrit::travel::labelled

namespace mirrit::travel {

using namespace labelled;

int ReadLabelledFields(const uint8_t* page, int width, int height, const PageTextArea& area, TravelDocSlots* slots,
                       const KnownCodeLines& known) {
  if (page == nullptr || slots == nullptr || width < 2 || height < 2) return 0;
  PageTextArea a = area;
  a.left = std::clamp(a.left, 0, width - 1);
  a.right = std::clamp(a.right, 0, width - 1);
  a.first = std::clamp(a.first, 0, height - 1);
  a.last = std::clamp(a.last, 0, height - 1);
  if (a.right - a.left < 50 || a.last - a.first < 50) return 0;
  PageLayout layout;
  layout.grey = page;
  layout.width = width;
  layout.height = height;
  // The hanzi probe's cut of this area, when it made one.
  std::vector<Piece> cut;
  const bool cut_kept = TakeKeptCut(page, width, height, a, &layout.work, &cut);
  try {
    layout.work.resize(static_cast<std::size_t>(width) * height);  // the area's rows set by each cut
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::unique_ptr<RegionTextLines> read(new (std::nothrow) RegionTextLines());
  if (!read) return 0;
  const CodeNames names = NamesOfCodeLine(known.line1);
  const char* vouching_line2 = known.line2 != nullptr && CodeLineTwoHolds(known.line2) ? known.line2 : nullptr;
  const int today = TodayNumber();
  std::vector<Piece> pieces = CutAndReadPieces(page, a, names, vouching_line2, today, layout, read.get(),
                                               kInkContrastShare, cut_kept ? &cut : nullptr);
  // Labels printed paler than the page's usual ones fall below the ink
  // cut and leave next to no label while the values read (a date among
  // them; a page upside down reads none): the cut again with the least
  // contrast, kept when it reads labels enough.
  // Labels read only with their ink sharpened or in its core do not count
  // here: blurred print cut at the least contrast reads its labels better
  // still.
  const auto labels = [](const std::vector<Piece>& read_pieces) {
    return std::count_if(read_pieces.begin(), read_pieces.end(),
                         [](const Piece& p) { return p.label.is_label && !p.label_on_other_ink; });
  };
  // A date read whole, or its year alone: where the labels went under the
  // cut, the values read poorly too at times, their dates only their year
  // ("W 1987" of 12 MAR 1987 on paper of grey 150, "OI G 1947" of 01 AUG
  // 1947 on grey 164, "3D APR 2021" in heavy print; three tuning pages of
  // 5000, all exact once cut again). A page upside down reads no year as
  // a word of its own (none of the tuning pages' upside-down readings did).
  const bool dated = std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) {
    return p.vouched_field != PageField::kNone || PrintedDateNumber(p.text) > 0 || EndsInPrintedYear(p.text);
  });
  if (dated && labels(pieces) < kFewestLabels) {
    std::vector<Piece> pale = CutAndReadPieces(page, a, names, vouching_line2, today, layout, read.get(), 0);
    // Taken too when the usual cut read no label at all, whatever the pale
    // one read them on: labels blurred and barely darker than dark paper
    // read only on their ink sharpened (姓 and 签发日期 read 签发日妇), and
    // without them the names and places went under no label and the page
    // to its code lines alone.
    const auto all_labels = [](const std::vector<Piece>& read_pieces) {
      return std::count_if(read_pieces.begin(), read_pieces.end(), [](const Piece& p) { return p.label.is_label; });
    };
    if (labels(pale) >= kFewestLabels || (all_labels(pale) >= kFewestLabels && all_labels(pieces) == 0))
      pieces = std::move(pale);
    else
      BinariseFaintInk(layout, a, kInkContrastShare);  // the ink the kept pieces were cut in
  }
  const NameSpeller speller{page, &layout, read.get(), names};
  int stored = 0;
  bool filled[kTravelDocSlotCount] = {};
  for (const Piece& p : pieces) {
    if (p.label.is_label) continue;
    const Piece* label = LabelAbove(pieces, p);
    if (label == nullptr || label->label.field == PageField::kNone) continue;
    if (p.vouched_field != PageField::kNone) {
      const int slot = SlotOf(p.vouched_field);
      if (filled[slot]) continue;
      StoreVouchedDate(slots, p);
      filled[slot] = true;
      p.stored = true;
      ++stored;
      continue;
    }
    // A place right under its own label that read as nothing at all (heavy
    // print whose glyphs all touch, 天津/TIANJIN) is read in its ink's core,
    // and kept when that reading names a province or begins with one's
    // hanzi ("天津爪JIN"; one merely nearest a province, "海/QGW" of
    // 青海/QINGHAI, is too weak to stand for a value nothing else was read of).
    std::optional<Piece> core;
    // A personal number right under its own label that read as nothing at
    // all (heavy print whose digits all touch) is read again in its ink's
    // core, and kept when that reading holds its check or the birth of code
    // line 2 mends it.
    if (p.text.empty() && label->label.field == PageField::kPersonalNumber && label->first - p.last < p.Height() &&
        !filled[SlotOf(PageField::kPersonalNumber)]) {
      core = CoreReadingOfFailingValue(page, width, height, read.get(), PageField::kPersonalNumber, p, known.line2);
      if (!core) continue;
    }
    if (p.text.empty() && !core) {
      const PageField place = label->label.field;
      if ((place != PageField::kBirthPlace && place != PageField::kIssuePlace) ||
          label->label.also != PageField::kNone || label->first - p.last >= p.Height() || filled[SlotOf(place)])
        continue;
      core = CoreReadingOfFailingValue(page, width, height, read.get(), place, p, known.line2);
      if (!core || !(NamesProvince(*core) || BeginsWithProvince(core->text))) {
        // Nor in its core: the province its whole ink's hanzi lie clearly
        // nearest (福建/FUJIAN read as nothing, its glyphs all touching).
        core.reset();
        const int province = ProvinceOfPlaceGlyphs(speller, p, true);
        if (province < 0) continue;
        StorePlaceProvince(slots, place, province, p);
        filled[SlotOf(place)] = true;
        p.stored = true;
        ++stored;
        continue;
      }
    }
    const Piece& read_value = core ? *core : p;
    PageField field = label->label.field;
    // A label naming two fields alike names the one its value's content
    // fits (签发 of a label read "签发堪" over 北京/BEIJING names the issue's
    // place, not its date: two pages of 10001-11000 lost their issue's
    // place and date so, and with them three fields or more); else the one whose value is not stored yet
    // (the birth's is met first, higher on the page), for a value right
    // under it: one farther down may be an unread label. A label naming
    // both places alike (地点 alone) names the one its Latin print still
    // shows ("盆地点/PIOC0 01SSU" the issue's, though met first).
    // Only a value right under the label is told by its content: one
    // further down, below the label's own value, is a piece of the next row
    // (签发日期/Date of issue read 肇发臼/DOM, not a label, two rows under 出生
    // of 出生日期, its "/DOM" taken for a place's pinyin, filled the birth
    // place's slot, and 北京 under its own label 出生地点 went nowhere).
    const int first_slot = SlotOf(field);
    const bool right_under = label->first - p.last < p.Height();
    const PageField fitting = right_under ? FieldByContent(label->label, read_value.text) : PageField::kNone;
    const PageField printed = PlaceOfLabelPrint(*label);
    if (fitting != PageField::kNone)
      field = fitting;
    else if (printed != PageField::kNone)
      field = printed;
    else if (first_slot >= 0 && filled[first_slot] && label->label.also != PageField::kNone && right_under)
      field = label->label.also;
    // A place under a date's label (the date's own value lost, the place
    // of the row below within the label's reach: 山西豇创陋“ under 签发日期)
    // is no date: it is left for the places.
    const bool date_field =
        field == PageField::kBirthDate || field == PageField::kIssueDate || field == PageField::kExpiryDate;
    // Nor one the provinces' matching takes for a place ("广/GUANGX1" under
    // 签发地点 read 签发期, a date's label).
    if (date_field && PrintedDateNumber(read_value.text) == 0 &&
        (BeginsWithProvince(read_value.text) || NamesProvince(read_value.text) ||
         ProvinceNearestRead(read_value.text) >= 0))
      continue;
    const int slot = SlotOf(field);
    if (slot < 0 || filled[slot]) continue;
    filled[slot] = true;
    p.stored = true;
    Piece value = read_value;
    if (field == PageField::kPersonalNumber && !p.digits_read) {
      EngineFlags().DigitFieldFlag = 1;
      ReadPiece(page, width, height, read.get(), value);
      EngineFlags().DigitFieldFlag = 0;
    }
    StoreValue(slots, field, value, known, speller);
    ++stored;
  }
  return stored + StoreByContent(pieces, filled, slots, known, speller);
}

}  // namespace mirrit::travel
