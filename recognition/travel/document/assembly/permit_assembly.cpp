/*
 * Fills the slots of two permit kinds from their finder boxes. Each assembly drops low boxes,
 * reads the others with a region code chosen by box number, and passes the characters to its
 * Compose function, whose text goes into the slot with the box. The Compose functions touch no
 * shared state; the readings depend on engine flags held by FlagScope. The Taiwan permit also has
 * two code lines, stored in slots 14 and 15, from which further fields are derived once all boxes
 * are read.
 */
#include "recognition/travel/document/assembly/permit_assembly.h"

#include <cstring>

#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/document/kinds/kind_hooks.h"

namespace mirrit::travel {
namespace {

constexpr const char* kMale = "\xC4\xD0";    // 男
constexpr const char* kFemale = "\xC5\xAE";  // 女
constexpr uint16_t kFlatStroke = Gbk("\xD2\xBB");  // 一
// Readings of 女.
constexpr uint16_t kFemaleLike[] = {Gbk("\xC1\xA2"), Gbk("\xC5\xAE"), Gbk("\xD3\xD6"), Gbk("\xB0\xAC")};

constexpr int kHkRegionCodes[8] = {-1, -2, 1, -2, -1, -1, -1, -1};
constexpr int kTaiwanRegionCodes[7] = {-6, -6, -5, -6, -5, 1, 2};
constexpr int kCodeLineLength = 44;

bool IsFemaleLike(uint16_t code) {
  for (uint16_t f : kFemaleLike)
    if (code == f) return true;
  return false;
}

char ZeroForRoundLetters(char c) {
  if (c == 'O' || c == 'Q' || c == 'D') return '0';
  if (c == 'I') return '1';
  return c;
}

bool IsSeparatorBreaker(char c) { return c == '1' || c == 'l' || c == ','; }

// Box 2, the Latin name: the separator after character i.
void LatinNameSeparator(const std::vector<FieldChar>& chars, std::size_t i, SlotText& out) {
  // Runs just after character i was written, so Back(1) is that character and Back(2) the one
  // before it.
  const FieldChar& c = chars[i];
  bool separated = false;
  if (i + 1 < chars.size()) {
    const FieldChar& next = chars[i + 1];
    const int gap_after = next.left - c.right;
    const int gap_before = i > 0 ? c.left - chars[i - 1].right : 0;
    const char next_ch = next.ascii ? next.ch : 0;
    // A gap of 20 or more gives a space. A gap of 8 or more after a tight one (5 or less) gives a
    // comma the first time and a space once the text holds a comma.
    if (gap_after >= 20 && c.ch != ',' && next_ch != ',') {
      separated = out.Put(' ');
    } else if (gap_after >= 8 && i > 0 && gap_before <= 5 && !IsSeparatorBreaker(out.Back(2)) &&
               !IsSeparatorBreaker(c.ch) && !IsSeparatorBreaker(next_ch)) {
      separated = out.Put(out.Contains(',') ? ' ' : ',');
    }
  }
  // After a separator, Back(1) is no longer the character itself, so the repairs below are
  // skipped.
  if (separated) return;
  if (out.Back(1) == '1') out.ReplaceLast('I');
  if (i == 0 && out.Count() == 1 && out.Back(1) == 'I') out.ReplaceLast('L');
}

}  // namespace

std::string ComposeHkMacaoField(int box, const std::vector<FieldChar>& chars) {
  SlotText out(kPermitFieldChars);
  const bool numbers = box == 0 || box >= 4;
  const bool dated = box == 4 || box == 6 || box == 7;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const FieldChar& c = chars[i];
    if (c.ascii) {
      // An ASCII reading in the sex box settles the field as male and ends it.
      if (box == 3) {
        out.PutGbk(kMale);
        break;
      }
      // Printed points and dashes are dropped; the date rule below puts its own, which would
      // otherwise double.
      if (box == 1 || c.ch == '.' || c.ch == '-') continue;
      char ch = c.ch;
      if (numbers) {
        ch = ZeroForRoundLetters(ch);
        if (box == 5) {
          // Mends the brackets near the end of the number: a narrow C third from the end becomes
          // the opening one, and a final 1 set higher than its neighbour the closing one. So an
          // ending read C71 becomes (7), the first mend letting the second find its bracket two
          // places back.
          const bool last = i + 1 == chars.size();
          if (ch == '1' && last && out.Count() >= 4 && out.Back(2) == '(' && i > 0 && c.top - chars[i - 1].top <= -2)
            ch = ')';
          if (ch == 'C' && i + 3 == chars.size() && 2 * c.width <= c.height) ch = '(';
        } else if (ch == '(' || ch == ')') {
          ch = '1';
        }
        // A year that starts 10 is taken as 19: 1085 becomes 1985.
        if (box == 6 && ch == '0' && out.Count() == 1 && out.Back(1) == '1') ch = '9';
      }
      // The dash counts as a character, so 19850312 gets one at count 4 and one at count 7:
      // 1985-03-12. A flat stroke already written as a dash moves the count to 5, and no second
      // dash follows.
      if (dated && (out.Count() == 4 || out.Count() == 7)) out.Put('-');
      if (!out.Put(ch)) break;
      if (box == 2) LatinNameSeparator(chars, i, out);
      continue;
    }
    if (box == 3) {
      if (!out.PutGbk(IsFemaleLike(c.code) || IsFemaleLike(c.second) ? kFemale : kMale)) break;
      continue;
    }
    bool written = true;
    if (numbers && c.code == kFlatStroke)
      written = out.Put('-');
    else if (box >= 4 && IsDigitCode(c.second))
      written = out.Put(static_cast<char>(c.second & 0xFF));
    else
      written = out.PutCode(c.code);
    if (!written) break;
  }
  return out.Text();
}

std::string ComposeTaiwanField(int box, const std::vector<FieldChar>& chars) {
  SlotText out(kPermitFieldChars);
  for (const FieldChar& c : chars) {
    if (box >= 5) {
      // Characters that are not ASCII are left out of a code line, which shortens it and can fail
      // the length test in DeriveTaiwanCodeFields.
      if (c.ascii && !out.Put(c.ch)) break;
      continue;
    }
    if (!c.ascii) {
      if (!out.PutCode(c.code)) break;
      continue;
    }
    if (box == 0 || c.ch == '.' || c.ch == '-') continue;
    char ch = c.ch;
    if (box == 2 || box == 4) ch = ZeroForRoundLetters(ch);
    if (box == 4 && (out.Count() == 4 || out.Count() == 7)) out.Put('-');
    if (!out.Put(ch)) break;
  }
  return out.Text();
}

void DeriveTaiwanCodeFields(TravelDocSlots* slots) {
  if (std::strlen(slots->slot[14].text) != kCodeLineLength || std::strlen(slots->slot[15].text) != kCodeLineLength)
    return;
  ReadCodeLineNames(slots, 5, 6);
  CodeSexText(slots, 7);
  std::strcpy(slots->slot[8].text, "\xD6\xD0\xB9\xFA\xCC\xA8\xCD\xE5");  // 中国台湾
  // The expiry step also writes its copy into slot 9: the birth date is
  // written after it.
  CodeExpiryDate(slots, 10);
  std::memcpy(slots->slot[11].text, slots->slot[10].text, kTravelDocSlotTextSize);
  CodeBirthDate(slots, 9);
  ReadCodeDocumentNumber(slots, 11);
}

int AssembleHkMacaoPermit(const uint8_t* grey, int width, int height, TravelDocSlots* slots, int32_t (*boxes)[4],
                          int count) {
  // Stays set for all boxes and is cleared on return.
  const FlagScope wide_gaps(&RecogFlags::WideGapFlag);
  for (int box = 0; box < count && box < 8; ++box) {
    if (DropLowBox(boxes[box], false)) continue;
    // The fields' rules take brackets, commas and strokes as read: the
    // identity number's closing bracket must be able to read as one, since
    // among digits and capitals alone it reads as D, 7 or I by its curve.
    if (box == 0) ReadFieldBox(grey, width, height, boxes[box], -5, kAllLatinShapes);  // the second reading is used
    std::optional<std::vector<FieldChar>> chars;
    if (box == 2) {
      const FlagScope commas(&RecogFlags::CommaFlag);
      chars = ReadFieldBox(grey, width, height, boxes[box], kHkRegionCodes[box], kAllLatinShapes);
    } else {
      chars = ReadFieldBox(grey, width, height, boxes[box], kHkRegionCodes[box], kAllLatinShapes);
    }
    // The slots are not cleared in this function, so a skipped or failed box leaves its slot as
    // the caller passed it.
    if (!chars) continue;
    SlotText text(kPermitFieldChars, ComposeHkMacaoField(box, *chars));
    text.WriteTo(&slots->slot[box], boxes[box]);
  }
  return 0;
}

int AssembleTaiwanPermit(const uint8_t* grey, int width, int height, TravelDocSlots* slots, int32_t (*boxes)[4],
                         int count) {
  ClearTravelDocSlots(slots, kTravelDocSlotCount);
  for (int box = 0; box < count && box < 7; ++box) {
    if (DropLowBox(boxes[box], true)) continue;
    const auto chars = ReadFieldBox(grey, width, height, boxes[box], kTaiwanRegionCodes[box]);
    if (!chars) continue;
    // The code lines, boxes 5 and 6, go to slots 14 and 15, where DeriveTaiwanCodeFields looks for
    // them.
    const int slot = box >= 5 ? box + 9 : box;
    SlotText(kPermitFieldChars, ComposeTaiwanField(box, *chars)).WriteTo(&slots->slot[slot], boxes[box]);
  }
  DeriveTaiwanCodeFields(slots);
  return 0;
}

}  // namespace mirrit::travel
