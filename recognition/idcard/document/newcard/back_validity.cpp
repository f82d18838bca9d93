#include "recognition/idcard/document/newcard/back_validity.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/newcard/date_digit_cutting.h"
#include "recognition/idcard/document/newcard/validity_shape_reading.h"
#include "recognition/idcard/document/newcard/validity_span_mend.h"
#include "recognition/idcard/document/newcard/validity_unread_digits.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/text_helpers.h"

namespace mirrit::idcard {
using shared::FindGbkText;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool CellIs(const char* cell, const char* gbk) { return cell[0] == gbk[0] && cell[1] == gbk[1]; }

// A cell of the validity line read as a hanzi but as narrow as a digit (at
// most eight tenths as wide as high) with a digit among its next two
// candidates is that digit. On the renderer's backs of seeds 1-1000 a "4"
// whose dash was cut off read 玛 (16x26, 4 its third candidate) and left
// the day open; the line's hanzi 长期 stand 33-39 wide, digits 16-21. A
// cell read as a letter (C) is left alone: on seeds 10001-11000 the one
// such cell with a digit candidate was a dash's piece.
constexpr int kDigitCellTenths = 8;
constexpr int kDigitCandidateRanks = 2;
// How far down a digit cell's candidates another digit may stand to give
// the dates a card's span (an end year's 3 read 8, the 3 the cell's third
// candidate, 巳 its second: 2022.04.06-2082.04.06).
constexpr int kSpanDigitRanks = 2;

// The end of a validity line is "长期" when, past the start date's eight
// cells, one of its two characters was read and fewer than four digits
// were: heavy or blurred print loses the other character to a neighbour.
// With no digit at all past the start, one or two characters other than a
// dash are the word read as two others (长期 read 图明): an end date holds
// eight digits. So are they with a 1 or two inside them: a vertical of
// 期's left half cut apart (长期 read 反1明; the word does not end in a 1).
bool LongTermEnd(const char* cells, std::size_t length) {
  static const std::string chang = korvan::text::Gbk("长"), qi = korvan::text::Gbk("期"),
                           yi = korvan::text::Gbk("一");
  if (length <= 16) return false;
  int digits = 0, others = 0, ones = 0;
  bool word = false;
  for (std::size_t i = 16; i + 1 < length; i += 2) {
    digits += IsDigit(cells[i]);
    ones += cells[i] == '1';
    word |= cells[i] == chang[0] && cells[i + 1] == chang[1];
    word |= cells[i] == qi[0] && cells[i + 1] == qi[1];
    const bool dash = cells[i] == '-' || (cells[i] == yi[0] && cells[i + 1] == yi[1]);
    others += !IsDigit(cells[i]) && !dash;
  }
  return (word && digits < 4) || (digits == ones && digits <= 2 && !IsDigit(cells[length - 2]) && others >= 1 && others <= 2);
}

}  // namespace

namespace {

// "YYYY-MM-DD" of eight digits when they make a date a card carries (a
// year 10xx is a heavy 20xx), else "".
std::string CardDate(std::string d) {
  if (d.size() != 8) return "";
  if (d[0] == '1' && d[1] == '0') d[0] = '2';
  const int year = std::atoi(d.substr(0, 4).c_str()), month = std::atoi(d.substr(4, 2).c_str()),
            day = std::atoi(d.substr(6, 2).c_str());
  if (year < 1900 || year > 2099 || month < 1 || month > 12 || day < 1 || day > 31) return "";
  return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2);
}

// The validity line read by its digits alone: "YYYY.MM.DD-YYYY.MM.DD" holds
// 16, or 17 when the dash was read as a digit, and "YYYY.MM.DD-长期" eight
// before the end's characters. Heavy print reads the dots as characters of
// their own, or not at all, and merges a dot with a digit, so the cell
// places of the start date cannot be relied on. False when the digits do
// not give the dates, when one date that is none is not given back by the
// other (ValidityMendedBySpan).
bool ValidityByDigits(const char* cells, std::size_t length, bool long_term, char* from, char* to) {
  std::string digits;
  for (std::size_t i = 0; i + 1 < length; i += 2)
    if (IsDigit(cells[i])) digits += cells[i];
  // A start that opens with 0 or 9 lost its century's first digit to what
  // stands before it (a piece of the pale label): a card's years begin 19
  // or 20.
  const std::size_t whole = long_term ? 8 : 16;
  if (digits.size() + 1 == whole && (digits[0] == '0' || digits[0] == '9'))
    digits.insert(0, 1, digits[0] == '0' ? '2' : '1');
  std::string start, end;
  if (long_term && digits.size() >= 8 && digits.size() <= 9) {
    start = CardDate(digits.substr(0, 8));
    end = korvan::text::Gbk("长期");
  } else if (!long_term && (digits.size() == 16 || digits.size() == 17)) {
    start = CardDate(digits.substr(0, 8));
    end = CardDate(digits.substr(digits.size() - 8));
    if (start.empty() || end.empty())
      if (const auto mended = ValidityMendedBySpan(digits.substr(0, 8), digits.substr(digits.size() - 8))) {
        start = CardDate((*mended)[0]);
        end = CardDate((*mended)[1]);
      }
  }
  if (start.empty() || end.empty()) return false;
  korvan::text::CopyGbkField(from, IdCardSlots::SlotSize(kSlotValidFrom), start);
  korvan::text::CopyGbkField(to, IdCardSlots::SlotSize(kSlotValidTo), end);
  return true;
}

}  // namespace

// A serifed "1" of heavy sans print read as a hanzi of one vertical and
// bars: as narrow as a digit (at most seven tenths as wide as high). On
// independently drawn backs (renderer seeds 10001-11000, Noto Sans CJK
// Bold) 王 and 工 measured 17x27 beside digits of 17-19x27; the line's
// hanzi (长期, a "1" joined with its dot) stand 27-39 wide. Nothing but
// digits, dots, the dash and 长期 is printed on the line. Heavy print whose
// ink spreads while the vertical stays thin reads the serifs as bars: 二
// and 丑, 18-21 wide beside digits of 17-21 and 29-32 high (8 of 1000
// independently drawn backs with varied print, renderer seeds
// 20001-21000); with its dot joined at its foot, as 儿 (19 wide beside
// digits of 19-20, one of those backs).
void ValidityNarrowOnes(NewLineRecord& record) {
  static const std::string look_alikes[] = {korvan::text::Gbk("王"), korvan::text::Gbk("工"),
                                            korvan::text::Gbk("上"), korvan::text::Gbk("土"),
                                            korvan::text::Gbk("士"), korvan::text::Gbk("卫"),
                                            korvan::text::Gbk("玉"), korvan::text::Gbk("二"),
                                            korvan::text::Gbk("丑"), korvan::text::Gbk("儿")};
  char* text = record.line.text.data();
  const int cells = std::min(static_cast<int>(strnlen(text, kLineTextSize)) / 2, kMaxLineCharacters);
  for (int i = 0; i < cells; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const int32_t w = record.line.boxes[4 * k + 1] - record.line.boxes[4 * k];
    const int32_t h = record.line.boxes[4 * k + 3] - record.line.boxes[4 * k + 2];
    if (10 * w > 7 * h) continue;
    for (const std::string& look_alike : look_alikes)
      if (CellIs(text + 2 * i, look_alike.c_str())) text[2 * i] = text[2 * i + 1] = '1';
  }
}

void ValidityDigitCandidates(NewLineRecord& record) {
  static const std::string chang = korvan::text::Gbk("长"), qi = korvan::text::Gbk("期"),
                           yi = korvan::text::Gbk("一");
  char* text = record.line.text.data();
  const int cells = std::min(static_cast<int>(strnlen(text, kLineTextSize)) / 2, kMaxLineCharacters);
  for (int i = 0; i < cells; ++i) {
    if (CellIs(text + 2 * i, chang.c_str()) || CellIs(text + 2 * i, qi.c_str())) return;
    if (static_cast<unsigned char>(text[2 * i]) < 0x81 || CellIs(text + 2 * i, yi.c_str())) continue;
    const auto k = static_cast<std::size_t>(i);
    const int32_t w = record.line.boxes[4 * k + 1] - record.line.boxes[4 * k];
    const int32_t h = record.line.boxes[4 * k + 3] - record.line.boxes[4 * k + 2];
    if (10 * w > kDigitCellTenths * h) continue;
    const CellCandidates& c = record.candidates[k];
    for (int r = 1; r <= kDigitCandidateRanks && r < c.count; ++r) {
      const std::string t = shared::ClassText(c.classes[static_cast<std::size_t>(r)]);
      if (t.size() == 1 && IsDigit(t[0])) {
        text[2 * i] = text[2 * i + 1] = t[0];
        break;
      }
    }
  }
}

namespace {

// A look-alike of 1s joined with their dots scored as well as the hanzi
// read is as likely: "1." read 厶 at 97 with 磊 next at 97 (a long-term
// start 2021.10.17 whose year's last digit stood for any, tuning back
// 26557); the dates are then read with it taken for 1s.
constexpr int kAlikeScore = 0;

}  // namespace

void ValidityOnesCandidates(NewLineRecord& record) {
  static const std::string chang = korvan::text::Gbk("长"), qi = korvan::text::Gbk("期"), yi = korvan::text::Gbk("一");
  char* text = record.line.text.data();
  const int cells = std::min(static_cast<int>(strnlen(text, kLineTextSize)) / 2, kMaxLineCharacters);
  for (int i = 0; i < cells; ++i) {
    if (static_cast<unsigned char>(text[2 * i]) < 0x81 || IsOnesLookAlike(text + 2 * i)) continue;
    if (CellIs(text + 2 * i, chang.c_str()) || CellIs(text + 2 * i, qi.c_str()) || CellIs(text + 2 * i, yi.c_str()))
      continue;
    const CellCandidates& c = record.candidates[static_cast<std::size_t>(i)];
    if (c.count < 2 || c.scores[1] > c.scores[0] + kAlikeScore) continue;
    const std::string t = shared::ClassText(c.classes[1]);
    if (t.size() == 2 && IsOnesLookAlike(t.c_str())) {
      text[2 * i] = t[0];
      text[2 * i + 1] = t[1];
    }
  }
}

namespace {

// A 1 stands about six tenths as wide as the line's other digits (10-12
// columns beside 17-18 in heavy sans print); a cell read as another digit
// at most this share of their width is a 1 where its next candidates hold
// one: a long-term start's "11." cut apart at its dot read as a 3 of 12
// columns beside a 1 of 10 (3 at 55, 1 at 60), 2011.06.21 read 2031.06.21.
constexpr int kOneWidthPercent = 70;
// Only on a line of one date (a long-term card's, the dash perhaps read as
// a digit), which nothing but the calendar checks; two dates are checked
// by their span, and cells read as no digit beside such a 1 gave a wrong
// pair of the span there (2015.01.12-2035.01.12 read with the days 11,
// varied tuning back 20083).
constexpr int kOneDateDigits = 9;

}  // namespace

void ValidityNarrowDigitOnes(NewLineRecord& record) {
  char* text = record.line.text.data();
  const int cells = std::min(static_cast<int>(strnlen(text, kLineTextSize)) / 2, kMaxLineCharacters);
  const auto width = [&](int i) {
    const auto k = static_cast<std::size_t>(4 * i);
    return record.line.boxes[k + 1] - record.line.boxes[k];
  };
  std::vector<int32_t> widths;
  int digits = 0;
  for (int i = 0; i < cells; ++i) {
    digits += IsDigit(text[2 * i]);
    if (IsDigit(text[2 * i]) && text[2 * i] != '1') widths.push_back(width(i));
  }
  const int32_t digit = DigitWidthOf(widths);
  if (digit <= 0 || digits > kOneDateDigits) return;
  for (int i = 0; i < cells; ++i) {
    if (!IsDigit(text[2 * i]) || text[2 * i] == '1' || 100 * width(i) > kOneWidthPercent * digit) continue;
    const CellCandidates& c = record.candidates[static_cast<std::size_t>(i)];
    for (int r = 1; r <= kDigitCandidateRanks && r < c.count; ++r)
      if (shared::ClassText(c.classes[static_cast<std::size_t>(r)]) == "1") {
        text[2 * i] = text[2 * i + 1] = '1';
        break;
      }
  }
}

ValidityReading ValidityReadingOf(const IdCardSlots& slots, int unread_cells, bool span_mended) {
  ValidityReading r;
  r.span_mended = span_mended;
  const auto field = [&](int slot) {
    return std::string(slots.Slot(slot), strnlen(slots.Slot(slot), IdCardSlots::SlotSize(slot)));
  };
  const std::string from = field(kSlotValidFrom), to = field(kSlotValidTo);
  r.whole = !from.empty() && !to.empty();
  r.unread_cells = unread_cells;
  if (!r.whole || from.size() != 10) return r;
  if (to == korvan::text::Gbk("长期")) {
    r.card_span = true;
  } else if (to.size() == 10) {
    const int span = std::atoi(to.substr(0, 4).c_str()) - std::atoi(from.substr(0, 4).c_str());
    r.card_span = (span == 5 || span == 10 || span == 20) &&
                  to.compare(4, 6, EndMonthDay(from.substr(4, 6), std::atoi(to.substr(0, 4).c_str()))) == 0;
  }
  return r;
}

bool RereadTaken(const ValidityReading& first, const ValidityReading& again) {
  if (!again.whole) return false;
  if (first.whole && first.card_span && !again.card_span) return false;
  // A first reading of nothing but digits that runs a card's span as read
  // has nothing left to put right; a second reading whose end had its
  // month and day taken from the start read one of them otherwise.
  if (first.whole && first.card_span && !first.span_mended && (first.unread_cells == 0 || again.span_mended))
    return false;
  return !first.whole || again.unread_cells == 0 || again.unread_cells < first.unread_cells;
}

bool FillValiditySlots(const char* cells, IdCardSlots* slots) {
  const std::size_t length = strnlen(cells, kLineTextSize);
  char* from = slots->Slot(kSlotValidFrom);
  char* to = slots->Slot(kSlotValidTo);
  static const std::string long_term_text = korvan::text::Gbk("长期");
  const bool long_term = FindGbkText(cells, long_term_text.c_str()) != nullptr || LongTermEnd(cells, length);
  if (ValidityByDigits(cells, length, long_term, from, to)) {
    // A card runs 5, 10 or 20 whole years: the end keeps the start's month
    // and day.
    bool mended = false;
    if (!long_term) {
      const int span = std::atoi(std::string(to, 4).c_str()) - std::atoi(std::string(from, 4).c_str());
      if (span == 5 || span == 10 || span == 20) {
        const std::string month_day = EndMonthDay(std::string(from + 4, 6), std::atoi(std::string(to, 4).c_str()));
        mended = std::memcmp(to + 4, month_day.data(), 6) != 0;
        std::memcpy(to + 4, month_day.data(), 6);
      }
    }
    return mended;
  }
  if (const auto dates = ValidityWithUnreadDigits(cells, length, long_term)) {
    korvan::text::CopyGbkField(from, IdCardSlots::SlotSize(kSlotValidFrom), dates->from);
    korvan::text::CopyGbkField(to, IdCardSlots::SlotSize(kSlotValidTo), long_term ? long_term_text : dates->to);
    return false;
  }
  if (length > 14) {
    const char start[] = {cells[0],  cells[2], cells[4],  cells[6],  '-', cells[8],
                          cells[10], '-',      cells[12], cells[14], 0};
    std::memcpy(from, start, sizeof start);
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
      if (!IsDigit(from[i])) std::memset(from, 0, IdCardSlots::SlotSize(kSlotValidFrom));
    // A card's dates lie in this century or the last (a heavy "2" read as
    // "1" gives a year 10xx) and in the calendar.
    if (from[0] != '\0') {
      const std::string dated = CardDate(std::string(from, 4) + std::string(from + 5, 2) + std::string(from + 8, 2));
      std::memset(from, 0, IdCardSlots::SlotSize(kSlotValidFrom));
      korvan::text::CopyGbkField(from, IdCardSlots::SlotSize(kSlotValidFrom), dated);
    }
  }
  if (long_term) {
    korvan::text::CopyGbkField(to, IdCardSlots::SlotSize(kSlotValidTo), long_term_text);
    return false;
  }
  if (length < 30) return false;
  std::string end;
  int digits = 0;
  for (std::size_t i = 16; i < length; i += 2) {
    if (!IsDigit(cells[i])) continue;
    end += cells[i];
    ++digits;
    if (digits == 4 || digits == 6) end += '-';
  }
  if (end.size() == 9 && end[8] == from[8] && from[9] != '\0') end += from[9];
  bool shaped = end.size() >= 10;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (shaped && !IsDigit(end[i])) shaped = false;
  if (!shaped) return false;
  end.resize(10);
  if (end[0] == '1' && end[1] == '0') end[0] = '2';
  // A card runs 5, 10 or 20 whole years: past a start read whole, the end
  // keeps the start's month and day.
  bool mended = false;
  if (from[0] != '\0') {
    const int span = std::atoi(end.substr(0, 4).c_str()) - std::atoi(std::string(from, 4).c_str());
    if (span == 5 || span == 10 || span == 20) {
      mended = end.compare(4, 6, from + 4, 6) != 0;
      end.replace(4, 6, EndMonthDay(std::string(from + 4, 6), std::atoi(end.substr(0, 4).c_str())));
    }
  }
  korvan::text::CopyGbkField(to, IdCardSlots::SlotSize(kSlotValidTo),
                             CardDate(end.substr(0, 4) + end.substr(5, 2) + end.substr(8, 2)));
  return mended;
}

bool SpanByDigitCandidates(const NewLineRecord& record, IdCardSlots* slots) {
  const ValidityReading as_read = ValidityReadingOf(*slots, 0);
  if (!as_read.whole || as_read.card_span) return false;
  const int cells = std::min(static_cast<int>(strnlen(record.line.text.data(), kLineTextSize)) / 2,
                             kMaxLineCharacters);
  std::string from, to;
  for (int i = 0; i < cells; ++i) {
    if (!IsDigit(record.line.text[static_cast<std::size_t>(2 * i)])) continue;
    const CellCandidates& c = record.candidates[static_cast<std::size_t>(i)];
    for (int r = 1; r <= kSpanDigitRanks && r < c.count; ++r) {
      const std::string t = shared::ClassText(c.classes[static_cast<std::size_t>(r)]);
      if (t.size() != 1 || !IsDigit(t[0])) continue;
      std::array<char, kLineTextSize> text = record.line.text;
      text[static_cast<std::size_t>(2 * i)] = text[static_cast<std::size_t>(2 * i + 1)] = t[0];
      IdCardSlots changed{};
      FillValiditySlots(text.data(), &changed);
      if (!ValidityReadingOf(changed, 0).card_span) continue;
      const std::string f(changed.Slot(kSlotValidFrom)), e(changed.Slot(kSlotValidTo));
      if (!from.empty() && (f != from || e != to)) return false;
      from = f;
      to = e;
    }
  }
  if (from.empty()) return false;
  korvan::text::CopyGbkField(slots->Slot(kSlotValidFrom), IdCardSlots::SlotSize(kSlotValidFrom), from);
  korvan::text::CopyGbkField(slots->Slot(kSlotValidTo), IdCardSlots::SlotSize(kSlotValidTo), to);
  return true;
}

namespace {

// The score of the candidate of `cell` that reads `digit`, kUnclassifiedScore
// when none does.
int DigitScore(const CellCandidates& cell, char digit) {
  for (int r = 0; r < cell.count; ++r) {
    const std::string t = shared::ClassText(cell.classes[static_cast<std::size_t>(r)]);
    if (t.size() == 1 && t[0] == digit) return cell.scores[static_cast<std::size_t>(r)];
  }
  return kUnclassifiedScore;
}

// How much better the end's differing month and day digits must read, in
// sum, than the start's for the end's to stand for both.
constexpr int kClearerEndMargin = 20;

}  // namespace

bool MonthDayFromTheEnd(const NewLineRecord& record, IdCardSlots* slots) {
  if (!ValidityReadingOf(*slots, 0).card_span) return false;
  const std::string from(slots->Slot(kSlotValidFrom)), to(slots->Slot(kSlotValidTo));
  if (from.size() != 10 || to.size() != 10) return false;
  const char* text = record.line.text.data();
  const int cells = std::min(static_cast<int>(strnlen(text, kLineTextSize)) / 2, kMaxLineCharacters);
  std::vector<std::pair<char, const CellCandidates*>> digits;  // each digit cell's digit and candidates
  for (int i = 0; i < cells; ++i)
    if (IsDigit(text[2 * i])) digits.emplace_back(text[2 * i], &record.candidates[static_cast<std::size_t>(i)]);
  if (digits.size() != 16 && digits.size() != 17) return false;
  const std::size_t end = digits.size() - 8;
  // The end's digits read clearly better by their own scores, or by each
  // digit's score in both its cells: the dates print the same digit at
  // each place of the month and day (the start's 3 read 8 at 49 with 3 at
  // 62, the end's 3 at 32 with 8 at 68: 32 against 49 alone, 94 against
  // 117 in both, tuning back 26673).
  int start_cost = 0, end_cost = 0, start_both = 0, end_both = 0;
  std::string month_day;  // the end's MMDD as read
  for (std::size_t k = 4; k < 8; ++k) {
    const auto& [s, s_cell] = digits[k];
    const auto& [e, e_cell] = digits[end + k];
    month_day += e;
    if (s == e) continue;
    start_cost += DigitScore(*s_cell, s);
    end_cost += DigitScore(*e_cell, e);
    start_both += DigitScore(*s_cell, s) + DigitScore(*e_cell, s);
    end_both += DigitScore(*e_cell, e) + DigitScore(*s_cell, e);
  }
  if (end_cost + kClearerEndMargin > start_cost && end_both + kClearerEndMargin > start_both) return false;
  const std::string start = CardDate(from.substr(0, 4) + month_day);
  if (start.empty()) return false;
  const int end_year = std::atoi(to.substr(0, 4).c_str());
  // Nothing to put right where the start as it stands ends on the end's
  // month and day (a start on 29 February read whole, its end on the
  // 28th); nor where the end's would not end on themselves.
  const std::string read_end = "-" + month_day.substr(0, 2) + "-" + month_day.substr(2, 2);
  if (EndMonthDay(from.substr(4), end_year) == read_end || EndMonthDay(start.substr(4), end_year) != read_end)
    return false;
  korvan::text::CopyGbkField(slots->Slot(kSlotValidFrom), IdCardSlots::SlotSize(kSlotValidFrom), start);
  korvan::text::CopyGbkField(slots->Slot(kSlotValidTo), IdCardSlots::SlotSize(kSlotValidTo),
                             to.substr(0, 4) + read_end);
  return true;
}

namespace {

// The dates into slots 5 and 6 (an empty end is 长期).
void TakeDates(const ValidityDates& dates, IdCardSlots* slots) {
  static const std::string long_term_text = korvan::text::Gbk("长期");
  korvan::text::CopyGbkField(slots->Slot(kSlotValidFrom), IdCardSlots::SlotSize(kSlotValidFrom), dates.from);
  korvan::text::CopyGbkField(slots->Slot(kSlotValidTo), IdCardSlots::SlotSize(kSlotValidTo),
                             dates.to.empty() ? long_term_text : dates.to);
}

// A start's last digit a twentieth wider than the line's digits, with no
// dash read, holds the dash joined to it ("6-" read 0, "4-" read 1 once
// the dash was cut off with the 4's bar). Spread print joins the dash to
// the 6 at little more width: 23 columns beside digits of 20-21 (a
// varied tuning back, 2017.10.26 read 2017-10-20).
constexpr int kJoinedDashPercent = 104;

}  // namespace

bool StartInDoubt(const NewLineRecord& record) {
  static const std::string yi = korvan::text::Gbk("一");
  if (!CellsOfNoDigit(record, true).empty()) return true;
  const char* text = record.line.text.data();
  const int cells = std::min(static_cast<int>(strnlen(text, kLineTextSize)) / 2, kMaxLineCharacters);
  std::vector<int32_t> widths;
  int32_t eighth = 0;
  for (int i = 0, digits = 0; i < cells; ++i) {
    if (text[2 * i] == '-' || CellIs(text + 2 * i, yi.c_str())) return false;
    if (!IsDigit(text[2 * i])) continue;
    const auto k = static_cast<std::size_t>(4 * i);
    const int32_t w = record.line.boxes[k + 1] - record.line.boxes[k];
    if (++digits == 8) eighth = w;
    if (text[2 * i] != '1' && digits <= 8) widths.push_back(w);
  }
  const int32_t digit = DigitWidthOf(widths);
  return digit > 0 && 100 * eighth >= kJoinedDashPercent * digit;
}

void ReadBackValidity(const uint8_t* pixels, int32_t width, int32_t height, const PixelWindow& box,
                      NewLineRecord& record, IdCardSlots* slots) {
  ValidityNarrowOnes(record);
  ValidityOnesCandidates(record);
  ValidityDigitCandidates(record);
  ValidityNarrowDigitOnes(record);
  const bool first_mended = FillValiditySlots(record.line.text.data(), slots);
  const bool start_in_doubt = StartInDoubt(record);
  // A cell that may hold a date's digits but stands for none is mostly a
  // dot joined to a digit (or taken with one): the line is read again with
  // its dots and dash cut off, and that reading taken as RereadTaken tells.
  static const std::string long_term_text = korvan::text::Gbk("长期");
  const bool long_term = long_term_text == slots->Slot(kSlotValidTo);
  NewLineRecord again{};
  const NewLineRecord* used = &record;  // the reading the slots hold
  bool used_mended = first_mended;
  if (RereadWithDotsSplit(IdCardEngine().context.segmentation, pixels, width, height, box, record, long_term,
                          again)) {
    IdCardSlots reread{};
    ValidityNarrowOnes(again);
    ValidityOnesCandidates(again);
    ValidityDigitCandidates(again);
    ValidityNarrowDigitOnes(again);
    const bool again_mended = FillValiditySlots(again.line.text.data(), &reread);
    const auto unread = [&](const NewLineRecord& r) { return static_cast<int>(CellsOfNoDigit(r, long_term).size()); };
    if (RereadTaken(ValidityReadingOf(*slots, unread(record), first_mended),
                    ValidityReadingOf(reread, unread(again), again_mended))) {
      korvan::text::CopyGbkField(slots->Slot(kSlotValidFrom), IdCardSlots::SlotSize(kSlotValidFrom),
                                 reread.Slot(kSlotValidFrom));
      korvan::text::CopyGbkField(slots->Slot(kSlotValidTo), IdCardSlots::SlotSize(kSlotValidTo),
                                 reread.Slot(kSlotValidTo));
      used = &again;
      used_mended = again_mended;
    }
  }
  if (used_mended) MonthDayFromTheEnd(*used, slots);
  // Dates still not read whole to a card's span: digits joined side by side
  // (print set close, spread ink) read as one hanzi are cut apart, and the
  // reading taken only where it gives both dates a card's span (the cuts
  // can make digits of a 长期 too).
  if (ValidityReadingOf(*slots, 0).card_span) {
    // A long-term card's start is checked by the calendar alone: one read
    // from cells in doubt is the line's shape's where that reads well.
    if (start_in_doubt && long_term_text == slots->Slot(kSlotValidTo))
      if (const std::optional<ValidityDates> dates = ReadValidityByShape(pixels, width, height, box))
        TakeDates(*dates, slots);
    // Two dates a span apart that need cells read as no digit filled in
    // are a guess too: the span holds for a digit lost alike in both
    // dates (2021.07.16-2041.07.16, each year's "1." read 五, filled as
    // 2020 and 2040) and for a pair of 1s assumed in a look-alike ("12."
    // read 瓦 taken as 11, the end's "7." read 孔 then filled as 6). The
    // line's shape's dates stand where it gives them.
    if (long_term_text != slots->Slot(kSlotValidTo) && !CellsOfNoDigit(*used, false).empty())
      if (const std::optional<ValidityDates> dates = ReadValidityByShape(pixels, width, height, box))
        TakeDates(*dates, slots);
    return;
  }
  // Both dates read, but apart by no span a card runs: one digit misread
  // as another its candidates hold.
  if (SpanByDigitCandidates(*used, slots)) return;
  NewLineRecord cut{};
  if (RereadWithDigitsCut(IdCardEngine().context.segmentation, pixels, width, height, box, record, long_term,
                          cut)) {
    IdCardSlots reread{};
    ValidityNarrowOnes(cut);
    ValidityDigitCandidates(cut);
    ValidityNarrowDigitOnes(cut);
    FillValiditySlots(cut.line.text.data(), &reread);
    if (ValidityReadingOf(reread, 0).card_span) {
      korvan::text::CopyGbkField(slots->Slot(kSlotValidFrom), IdCardSlots::SlotSize(kSlotValidFrom),
                                 reread.Slot(kSlotValidFrom));
      korvan::text::CopyGbkField(slots->Slot(kSlotValidTo), IdCardSlots::SlotSize(kSlotValidTo),
                                 reread.Slot(kSlotValidTo));
      // Dates taken from digits cut apart at even places are a guess: the
      // line's shape's stand where that gives dates.
      if (const std::optional<ValidityDates> dates = ReadValidityByShape(pixels, width, height, box))
        TakeDates(*dates, slots);
      return;
    }
  }
  // Still no dates of a card's span: the line fitted to its shape as a
  // whole (validity_shape_reading.h), its start before a word found by its
  // hanzi taken more readily where the cells gave neither date (digits run
  // into blobs by spread ink).
  const bool cells_gave_none = slots->Slot(kSlotValidFrom)[0] == '\0' && slots->Slot(kSlotValidTo)[0] == '\0';
  if (const std::optional<ValidityDates> dates = ReadValidityByShape(pixels, width, height, box, cells_gave_none))
    TakeDates(*dates, slots);
}

}  // namespace mirrit::idcard
