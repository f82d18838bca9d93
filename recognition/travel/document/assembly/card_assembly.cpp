/*
 * Turns the field boxes of four card layouts into text slots. Each Assemble function walks its
 * boxes in order, skips those DropLowBox reports, and picks a reading code and a target slot.
 * ReadIntoSlot then reads the characters, lets ComposeCardField apply the correction rules of that
 * kind and box, and writes the text back. Box order matters where a box continues an earlier one,
 * because appending starts from the text the slot already holds. The Assemble functions return 0
 * whatever was read.
 */
#include "recognition/travel/document/assembly/card_assembly.h"

#include <cstring>

#include "recognition/travel/document/kinds/kind_hooks.h"
#include "recognition/travel/document/regions/seven_region_offset.h"

namespace mirrit::travel {
namespace {

constexpr uint16_t kFlatStroke = Gbk("\xD2\xBB");  // 一
constexpr uint16_t kSun = Gbk("\xC8\xD5");         // 日
constexpr uint16_t kMoon = Gbk("\xD4\xC2");        // 月
constexpr uint16_t kTowel = Gbk("\xBD\xED");       // 巾
constexpr uint16_t kMiddle = Gbk("\xD6\xD0");      // 中
constexpr uint16_t kCountry = Gbk("\xB9\xFA");     // 国
constexpr uint16_t kCommerce = Gbk("\xC9\xCC");    // 商
constexpr uint16_t kWork = Gbk("\xB9\xA4");        // 工
constexpr uint16_t kRow = Gbk("\xD0\xD0");         // 行
constexpr uint16_t kSilver = Gbk("\xD2\xF8");      // 银

constexpr int kWideCardChars = 80;
constexpr int kNarrowCardChars = 64;
constexpr int kAppendGap = 149;

bool IsDigitChar(uint16_t code) { return code >= '0' && code <= '9'; }

char RoundLetterToZero(char c, bool small_o) {
  if (c == 'D' || c == 'O' || c == 'Q' || (small_o && c == 'o')) return '0';
  return c;
}

// Box 0 keeps just the non-ASCII characters, and the other boxes drop full stops. The letter
// corrections start at box 3, so boxes 1 and 2 keep their letters as read.
void TenRegion(int box, const std::vector<FieldChar>& chars, SlotText& out) {
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const FieldChar& c = chars[i];
    bool ok = true;
    if (!c.ascii) {
      if (box == 5)
        ok = out.Put('*');
      else if (box != 0 && c.code == kFlatStroke)
        ok = out.Put('-');
      else
        ok = out.PutCode(c.code);
    } else {
      if (box == 0 || c.ch == '.') continue;
      char ch = c.ch;
      if (box >= 3) {
        ch = RoundLetterToZero(ch, false);
        if (ch == 'I') ch = '1';
        if (box == 4 && ch == 'H') ch = 'M';
        if (box == 5) {
          const bool last = i + 1 == chars.size();
          // A final 1 becomes a closing bracket when the bracket was opened two characters back
          // and this character starts at least 2 rows higher than its neighbour. After AB(3 a
          // raised 1 thus gives AB(3).
          if (ch == '1' && last && out.Count() >= 4 && out.Back(2) == '(' && i > 0 && c.top - chars[i - 1].top <= -2)
            ch = ')';
          // A narrow C in third place from the end is taken as the opening bracket, which the test
          // above then finds when the last character arrives.
          if (ch == 'C' && i + 3 == chars.size() && 2 * c.width <= c.height) ch = '(';
        }
      }
      ok = out.Put(ch);
    }
    if (!ok) break;
    // A gap of 20 or more columns to the next character becomes one space.
    if (box == 1 && i + 1 < chars.size() && chars[i + 1].left - c.right > 19 && !out.Put(' ')) break;
  }
}

void EightRegion(int box, const std::vector<FieldChar>& chars, SlotText& out) {
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const FieldChar& c = chars[i];
    // From the fourth character on, a gap of 101 or more columns ends the field, and whatever
    // follows it is ignored.
    if (box == 3 && i >= 3 && c.left - chars[i - 1].right >= 101) break;
    bool ok = true;
    if (!c.ascii) {
      if (box == 0) continue;
      ok = out.PutCode(c.code);
    } else {
      char ch = c.ch;
      if (box != 7 && (ch == 'O' || ch == 'Q')) ch = '0';
      if (box == 7 && ch == 'R' && i >= 5)
        ok = out.PutCode(kSun);
      else
        ok = out.Put(ch);
    }
    if (!ok) break;
  }
}

// Positions are those in the reading, so ASCII characters skipped in boxes 2 to 4 still count
// towards the index that box 4 tests.
void SixRegion(int box, const std::vector<FieldChar>& chars, SlotText& out) {
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const FieldChar& c = chars[i];
    bool ok = true;
    if (box >= 2 && box <= 4 && c.ascii) continue;
    if (box == 5) {
      uint16_t code = c.code;
      // Box 5 takes digits only: a G or C becomes 6, and other non-digits are replaced by their
      // first digit candidate, or dropped when there is none.
      if (!IsDigitChar(code)) code = (c.ch == 'G' || c.ch == 'C') ? '6' : FirstDigitCandidate(c);
      // A second 6 after a first one whose runner-up is no digit 1-9 is a 5.
      if (i == 1 && out.Back(1) == '6' && c.code == '6' && !(c.second >= '1' && c.second <= '9')) code = '5';
      if (code == 0) continue;
      ok = out.PutCode(code);
    } else if (box <= 1) {
      if (!c.ascii && c.code == kFlatStroke)
        ok = out.Put('-');
      else if (c.ascii && (c.ch == '(' || c.ch == ')'))
        ok = out.Put('1');
      else
        ok = out.PutCode(c.code);
    } else if (box == 4) {
      uint16_t code = c.code;
      // Box 4 is repaired by position. Once 中 is written first, the second character becomes 国
      // whatever it was read as, so the second rule relies on the text already written and not on
      // the reading.
      if (i == 0 && (code == kTowel || c.second == kMiddle)) code = kMiddle;
      else if (i == 1 && out.CodeBack(1) == kMiddle) code = kCountry;
      else if (i == 2 && code == kCommerce) code = kWork;
      else if (i == 4 && code == kRow) code = kSilver;
      ok = out.PutCode(code);
    } else {
      ok = out.PutCode(c.code);
    }
    if (!ok) break;
  }
}

// Box 5 of a kind-9 card from its tenth character on: the written text
// ends in 月 and two digits, so the date's day mark comes next.
bool DayMarkDue(int box, std::size_t i, const SlotText& out) {
  return box == 5 && i >= 9 && IsDigitChar(out.CodeBack(1)) && IsDigitChar(out.CodeBack(2)) &&
         out.CodeBack(3) == kMoon;
}

// The day mark test comes before the ASCII branch, so a mark misread as a letter or digit is still
// replaced. Once 日 is written the text no longer ends in two digits, which keeps both this test
// and the one after the loop from adding it again.
void SevenRegion(int box, const std::vector<FieldChar>& chars, SlotText& out) {
  int ascii_written = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const FieldChar& c = chars[i];
    if ((box == 5 || box == 6) && i == 0) continue;
    // Box 2 stops after four written ASCII characters; non-ASCII ones do not count towards the
    // four.
    if (box == 2 && ascii_written >= 4) break;
    bool ok = true;
    if (DayMarkDue(box, i, out)) {
      // Whatever the day mark was read as, it is written as 日.
      ok = out.PutCode(kSun);
    } else if (c.ascii) {
      if (c.ch == '.') continue;
      char ch = box == 0 ? c.ch : RoundLetterToZero(c.ch, true);
      if (box == 7) ch = ch == 'Z' ? '2' : ch == 'S' ? '5' : ch == 'B' ? '8' : ch;
      ok = out.Put(ch);
      ascii_written += ok;
    } else if (box == 7 && 2 * c.width <= c.height && c.width <= 11) {
      // A non-ASCII shape at most 11 columns wide and at most half as wide as high, such as 10 by
      // 24, is written as the digit 1.
      ok = out.Put('1');
    } else {
      ok = out.PutCode(c.code);
    }
    // Returning instead of breaking also skips the closing day mark, which must not be tried after
    // a failed write.
    if (!ok) return;
  }
  // A date whose day mark was not read at all gets it after its last digit.
  if (DayMarkDue(box, chars.size(), out)) out.PutCode(kSun);
}

// Reads a box and adds its text to `slot` (appending to what it holds when
// `append`).
void ReadIntoSlot(const uint8_t* grey, int width, int height, int kind, int box, int32_t* region, int code,
                  TravelDocSlot* slot, int max_chars, bool append) {
  const auto chars = ReadFieldBox(grey, width, height, region, code);
  // Without a reading the slot keeps what it held, including text an earlier box put there.
  if (!chars) return;
  SlotText text(max_chars, append ? std::string(slot->text) : std::string());
  ComposeCardField(kind, box, *chars, text);
  text.WriteTo(slot, region);
}

}  // namespace

// Kept apart from the reading so that the rules work on characters alone. A kind outside 6 to 9
// leaves the text unchanged.
void ComposeCardField(int kind, int box, const std::vector<FieldChar>& chars, SlotText& text) {
  switch (kind) {
    case 6: return TenRegion(box, chars, text);
    case 7: return EightRegion(box, chars, text);
    case 8: return SixRegion(box, chars, text);
    case 9: return SevenRegion(box, chars, text);
    default: return;
  }
}

int AssembleTenRegionCard(const uint8_t* grey, int width, int height, TravelDocSlots* slots, int32_t (*boxes)[4],
                          int count) {
  constexpr int kCodes[9] = {-106, -99, -105, -105, -102, -106, -105, -105, -105};
  for (int box = 0; box < count && box < 9; ++box) {
    if (DropLowBox(boxes[box], false)) continue;
    if (box == 1) {
      // The two flag scopes live in this block so that they cover the reading of box 1 and not
      // that of the boxes after it.
      const FlagScope mixed_case(&RecogFlags::MixedCaseFlag);
      const FlagScope commas(&RecogFlags::CommaFlag);
      ReadIntoSlot(grey, width, height, 6, box, boxes[box], kCodes[box], &slots->slot[box], kWideCardChars, false);
    } else {
      ReadIntoSlot(grey, width, height, 6, box, boxes[box], kCodes[box], &slots->slot[box], kWideCardChars, false);
    }
  }
  return 0;
}

int AssembleEightRegionCard(const uint8_t* grey, int width, int height, TravelDocSlots* slots, int32_t (*boxes)[4],
                            int count) {
  for (int box = 0; box < count && box < 8; ++box) {
    if (DropLowBox(boxes[box], false)) continue;
    const int code = box >= 1 && box <= 3 ? -2 : -1;
    // Box 3 continues box 2 in slot 2, so later boxes move down by one: box 4 goes to slot 3 and
    // box 7 to slot 6.
    const int slot = box <= 2 ? box : box == 3 ? 2 : box - 1;
    ReadIntoSlot(grey, width, height, 7, box, boxes[box], code, &slots->slot[slot], kNarrowCardChars, box == 3);
  }
  return 0;
}

int AssembleSixRegionCard(const uint8_t* grey, int width, int height, TravelDocSlots* slots, int32_t (*boxes)[4],
                          int count) {
  for (int box = 0; box < count && box < 6; ++box) {
    if (DropLowBox(boxes[box], false)) continue;
    const int code = box >= 2 && box <= 4 ? -6 : -5;
    ReadIntoSlot(grey, width, height, 8, box, boxes[box], code, &slots->slot[box], kWideCardChars, false);
  }
  return 0;
}

int AssembleSevenRegionCard(const uint8_t* grey, int width, int height, TravelDocSlots* slots, int32_t (*boxes)[4],
                            int count) {
  int previous_left = 0;
  for (int box = 0; box < count && box < 8; ++box) {
    if (DropLowBox(boxes[box], false)) continue;
    const int left = boxes[box][0];
    const bool beside = box > 0 && left - previous_left > kAppendGap;
    // Stored before the label shift below, so the next distance is measured between original box
    // edges. Dropped boxes do not change it.
    previous_left = left;
    // The shift is applied to a copy, which leaves the caller's box as it was.
    int32_t region[4] = {boxes[box][0], boxes[box][1], boxes[box][2], boxes[box][3]};
    // A field's label is skipped unless the box stands beside the previous one.
    if (!beside) region[0] += SevenRegionLeftOffset() + 5;
    const bool append = box >= 1 && box <= 4 && beside;
    // Box 2 standing more than 149 columns right of box 1 is appended to slot 1; otherwise it gets
    // slot 2. Boxes from 5 on do not append even when they stand beside the previous one, and go
    // one slot down, so box 7 fills slot 6.
    const int slot = box == 0 ? 0 : box <= 4 ? (append ? box - 1 : box) : box - 1;
    ReadIntoSlot(grey, width, height, 9, box, region, box == 0 ? -5 : -6, &slots->slot[slot], kNarrowCardChars,
                 append);
  }
  return 0;
}

}  // namespace mirrit::travel
