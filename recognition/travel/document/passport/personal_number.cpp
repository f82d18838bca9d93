// The personal (resident) number of a passport page: misread letters
// mapped to digits, its check character restored, slivers dropped.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "recognition/shared/resident_number_check.h"
#include "recognition/travel/document/passport/page_fields.h"

namespace mirrit::travel {
namespace {

// Slot of the page column that holds the personal number.
constexpr int kPersonal = 9;

// Box widths against the digits' median width. A sliver, under a third of
// a digit, is no digit (slivers measured two to five columns beside digits
// of nineteen to twenty-one, a serif 1 eight to thirteen). A blank 0.7 of
// a digit wide or wider stands for a digit read as nothing; a box 1.6
// digits wide or wider for two digits boxed as one (1.8 measured).
constexpr int kSliverShare = 3;
constexpr int kBlankDigitTenths = 7;
constexpr int kTwoDigitsTenths = 16;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

using shared::ResidentNumberCheck;

// True when character `k` is the foot of the 1 before it boxed apart: a
// Latin letter no digit is read as (a slab serif 1's foot read L, its stem
// read 1 a third of a digit wide), the two together no wider than a digit
// and a third (20 and 21 columns of a 21-column median).
bool IsOnesFoot(const std::vector<std::string>& chars, const std::vector<int>& widths, std::size_t k, int median) {
  constexpr int kOneWithFootTenths = 13;
  if (k == 0 || chars[k - 1] != "1" || chars[k].size() != 1) return false;
  const char ch = chars[k][0];
  const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
  if (!letter || CleanedPersonalNumber(chars[k]) != "?") return false;
  return 10 * (widths[k - 1] + widths[k]) <= kOneWithFootTenths * median;
}

// The median width of the cells read as digits, -1 where fewer than eight
// are (too few to tell a digit's width from).
int MedianDigitWidth(const std::vector<std::string>& chars, const std::vector<int>& widths) {
  std::vector<int> digit_widths;
  for (std::size_t k = 0; k < chars.size(); ++k)
    if (chars[k].size() == 1 && IsDigit(chars[k][0])) digit_widths.push_back(widths[k]);
  if (digit_widths.size() < 8) return -1;
  std::nth_element(digit_widths.begin(), digit_widths.begin() + static_cast<std::ptrdiff_t>(digit_widths.size() / 2),
                   digit_widths.end());
  return digit_widths[digit_widths.size() / 2];
}

// Two digits cut apart at the wrong column: a box read as a digit under
// 0.45 of the digits' median width (a third and more: no sliver) beside
// one 1.2 of it or wider, the two together 1.5 or wider. The 21 of
// 650102195708273 was boxed as 7 and 23 columns of an 18-column median,
// both read 1; the 20 of 210202199408304408 as 7 and 32 of 20, read 1
// and 1. A serif 1 (8 of 21 columns) beside a digit of its own width
// stays a 1. True for both boxes of such a pair.
std::vector<bool> MiscutDigitPairs(const std::vector<std::string>& chars, const std::vector<int>& widths, int median) {
  constexpr int kPartTenths = 45, kWideTenths = 12, kPairTenths = 15;
  std::vector<bool> miscut(chars.size(), false);
  const auto digit = [&](std::size_t k) { return chars[k].size() == 1 && IsDigit(chars[k][0]); };
  for (std::size_t k = 0; k + 1 < chars.size(); ++k) {
    if (!digit(k) || !digit(k + 1)) continue;
    for (const auto& [part, wide] : {std::pair{k, k + 1}, std::pair{k + 1, k}}) {
      const bool is_part = kSliverShare * widths[part] >= median && 10 * widths[part] < kPartTenths * median;
      if (is_part && 10 * widths[wide] >= kWideTenths * median &&
          10 * (widths[part] + widths[wide]) >= kPairTenths * median)
        miscut[k] = miscut[k + 1] = true;
    }
  }
  return miscut;
}

}  // namespace

void CleanPersonalNumber(TravelDocSlots* slots) {
  char* text = slots->slot[kPersonal].text;
  const std::string out = CleanedPersonalNumber(text);
  std::snprintf(text, kTravelDocSlotTextSize, "%s", out.c_str());
}

bool HoldsResidentNumber(const std::string& number) {
  return number.size() == 18 && std::all_of(number.begin(), number.begin() + 17, IsDigit) &&
         ResidentNumberCheck(number) == number[17];
}

bool IsMainlandProvinceCode(const std::string& two) {
  // The provinces, autonomous regions and municipalities of the mainland;
  // Taiwan (71), Hong Kong (81) and Macao (82) residents hold no such page.
  static constexpr const char* kCodes[] = {"11", "12", "13", "14", "15", "21", "22", "23", "31", "32", "33",
                                           "34", "35", "36", "37", "41", "42", "43", "44", "45", "46", "50",
                                           "51", "52", "53", "54", "61", "62", "63", "64", "65"};
  return std::any_of(std::begin(kCodes), std::end(kCodes), [&](const char* code) { return two == code; });
}

std::string PersonalNumberWithoutSlivers(const std::vector<std::string>& chars, const std::vector<int>& widths) {
  std::string read;
  for (const std::string& ch : chars) read += ch;
  if (widths.size() != chars.size() || widths.empty() || HoldsResidentNumber(CleanedPersonalNumber(read))) return read;
  std::vector<int> sorted = widths;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
  const int median = sorted[sorted.size() / 2];
  // A digit read as a blank (320 0811939061L33376 of 320508193906133376)
  // lost a digit the cleaning cannot put back: such a reading that holds
  // without a 1's foot does so by chance.
  bool digit_lost = false;
  for (std::size_t k = 0; k < chars.size(); ++k)
    digit_lost = digit_lost || (chars[k] == " " && 10 * widths[k] >= kBlankDigitTenths * median);
  std::string kept;
  bool dropped = false;
  for (std::size_t k = 0; k < chars.size(); ++k) {
    if (kSliverShare * widths[k] < median || (!digit_lost && IsOnesFoot(chars, widths, k, median))) {
      dropped = true;
      continue;
    }
    kept += chars[k];
  }
  return dropped && HoldsResidentNumber(CleanedPersonalNumber(kept)) ? kept : read;
}

std::string NumberWithCheckXReadAsTwoOnes(const std::vector<std::string>& chars, const std::vector<int>& widths) {
  const std::size_t n = chars.size();
  if (widths.size() != n || n < 3 || chars[n - 1] != "1" || chars[n - 2] != "1") return {};
  std::string read;
  for (const std::string& ch : chars) read += ch;
  if (HoldsResidentNumber(CleanedPersonalNumber(read))) return {};
  std::vector<int> sorted(widths.begin(), widths.end() - 2);
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
  const int median = sorted[sorted.size() / 2];
  // Each stroke of an X read as a 1 measured about half a digit wide (7
  // and 8 columns of 15-17); a printed 1 of the same faces 0.8 of a digit
  // and more. Together no wider than this many tenths of a digit.
  constexpr int kStrokeTenths = 6, kTogetherTenths = 13;
  if (10 * widths[n - 1] > kStrokeTenths * median || 10 * widths[n - 2] > kStrokeTenths * median ||
      10 * (widths[n - 1] + widths[n - 2]) > kTogetherTenths * median)
    return {};
  const std::string number = CleanedPersonalNumber(read.substr(0, read.size() - 2) + "X");
  return HoldsResidentNumber(number) ? number : std::string();
}

std::string NumberWithOneDigitMended(const std::string& number, const std::string& birth) {
  if ((number.size() != 17 && number.size() != 19) || birth.size() != 8) return {};
  if (!std::all_of(number.begin(), number.end() - 1, IsDigit)) return {};
  struct Mended {
    std::string text;
    bool twin;  // the digit put back or taken out stands beside its twin
  };
  std::vector<Mended> found;
  const auto consider = [&](std::string text, bool twin) {
    if (text.compare(6, 8, birth) != 0 || !HoldsResidentNumber(text)) return;
    for (Mended& m : found)
      if (m.text == text) {
        m.twin = m.twin || twin;
        return;
      }
    found.push_back({std::move(text), twin});
  };
  if (number.size() == 19)
    for (std::size_t at = 0; at < number.size(); ++at) {
      const bool twin =
          (at > 0 && number[at - 1] == number[at]) || (at + 1 < number.size() && number[at + 1] == number[at]);
      consider(number.substr(0, at) + number.substr(at + 1), twin);
    }
  else
    for (std::size_t at = 0; at <= number.size(); ++at)
      for (char digit : std::string("0123456789X")) {
        if (digit == 'X' && at != number.size()) continue;
        const bool twin = (at > 0 && number[at - 1] == digit) || (at < number.size() && number[at] == digit);
        consider(number.substr(0, at) + digit + number.substr(at), twin);
      }
  if (found.size() == 1) return found[0].text;
  const auto twins = std::count_if(found.begin(), found.end(), [](const Mended& m) { return m.twin; });
  if (twins != 1) return {};
  return std::find_if(found.begin(), found.end(), [](const Mended& m) { return m.twin; })->text;
}

std::vector<std::string> NumbersWithDigitLostAtItsBox(const std::vector<std::string>& read_chars,
                                                      const std::vector<int>& read_widths, const std::string& birth) {
  if (read_widths.size() != read_chars.size() || birth.size() != 8) return {};
  const int median = MedianDigitWidth(read_chars, read_widths);
  if (median < 0) return {};
  // A sliver (under a third of a digit) is no digit: counted as one, it
  // made up for a second digit lost (650102197903189336 read
  // 65010[1]97903189[1][1]6, 21 and 33 each boxed as one, a 1 five columns
  // wide between them) and a digit put back at one of them made 18.
  std::vector<std::string> chars;
  std::vector<int> widths;
  for (std::size_t k = 0; k < read_chars.size(); ++k) {
    if (kSliverShare * read_widths[k] < median) continue;
    chars.push_back(read_chars[k]);
    widths.push_back(read_widths[k]);
  }
  // Two digits boxed as one measured 1.8 times the digits' median width;
  // a digit read as a blank about one digit width.
  // The characters the boxes show, two for two digits boxed as one. With
  // 18 shown, the last was read: a check X the cleaning gives 17 digits
  // calling for it would stand for a second digit still lost.
  int shown = 0;
  for (std::size_t k = 0; k < chars.size(); ++k) {
    const bool wide_digit = chars[k].size() == 1 && IsDigit(chars[k][0]) && 10 * widths[k] >= kTwoDigitsTenths * median;
    if (chars[k] != " " || 10 * widths[k] >= kBlankDigitTenths * median) shown += wide_digit ? 2 : 1;
  }
  std::vector<std::string> found;
  const auto consider = [&](std::vector<std::string> text) {
    std::string joined;
    for (const std::string& ch : text)
      if (ch != " ") joined += ch;
    const std::string number = CleanedPersonalNumber(joined);
    const bool check_given = joined.size() == 17 && number.size() == 18;
    if (number.size() != 18 || (check_given && shown >= 18) || number.compare(6, 8, birth) != 0 ||
        !HoldsResidentNumber(number))
      return;
    if (std::find(found.begin(), found.end(), number) == found.end()) found.push_back(number);
  };
  for (std::size_t k = 0; k < chars.size(); ++k) {
    const bool blank = chars[k] == " " && 10 * widths[k] >= kBlankDigitTenths * median;
    const bool two_digits = chars[k].size() == 1 && IsDigit(chars[k][0]) && 10 * widths[k] >= kTwoDigitsTenths * median;
    if (!blank && !two_digits) continue;
    for (char digit = '0'; digit <= '9'; ++digit) {
      std::vector<std::string> text = chars;
      if (blank) {
        text[k] = std::string(1, digit);
        consider(text);
        continue;
      }
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(k), std::string(1, digit));
      consider(text);
      text = chars;
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(k) + 1, std::string(1, digit));
      consider(text);
    }
  }
  return found;
}

std::string NumberWithDigitLostAtItsBox(const std::vector<std::string>& chars, const std::vector<int>& widths,
                                        const std::string& birth) {
  const std::vector<std::string> found = NumbersWithDigitLostAtItsBox(chars, widths, birth);
  return found.size() == 1 ? found.front() : std::string();
}

std::string NumberWithUnreadDigitSolved(const std::vector<std::string>& chars, const std::vector<int>& widths,
                                        const std::string& birth) {
  if (widths.size() != chars.size() || birth.size() != 8) return {};
  const int median = MedianDigitWidth(chars, widths);
  if (median < 0) return {};
  // A blank 0.7 of a digit wide or wider stands for a digit read as
  // nothing, one as wide as two digits boxed as one (1.8 digits measured:
  // 34 columns of a 19-column median, 51 read as a blank) for two; a mark
  // or a hanzi no wider than a digit and a third for one digit read as
  // something else; a sliver (under a third of a digit) for no digit at all.
  constexpr int kOneGlyphTenths = 13;
  constexpr char kUnread = '?';
  const std::vector<bool> miscut = MiscutDigitPairs(chars, widths, median);
  std::string cells;
  for (std::size_t k = 0; k < chars.size(); ++k) {
    if (kSliverShare * widths[k] < median) continue;
    if (miscut[k]) {
      cells += kUnread;
      continue;
    }
    if (chars[k] == " ") {
      if (10 * widths[k] >= kTwoDigitsTenths * median)
        cells += std::string(2, kUnread);
      else if (10 * widths[k] >= kBlankDigitTenths * median)
        cells += kUnread;
      continue;
    }
    const std::string digit = chars[k].size() == 1 ? CleanedPersonalNumber(chars[k]) : std::string("?");
    if (digit.size() == 1 && (IsDigit(digit[0]) || digit[0] == 'X')) {
      cells += digit;
      continue;
    }
    if (10 * widths[k] > kOneGlyphTenths * median) return {};
    cells += kUnread;
  }
  constexpr std::size_t kLength = 18, kBirthAt = 6, kCheckAt = 17;
  if (cells.size() != kLength || cells.find('X') < kCheckAt) return {};
  // The birth's digits read must all be the vouched birth's: the cells
  // stand where they are printed, and those unread take the birth's.
  std::size_t unread_outside = kLength;
  int unread = 0;
  for (std::size_t k = 0; k < kLength; ++k) {
    const bool in_birth = k >= kBirthAt && k < kBirthAt + birth.size();
    if (in_birth && cells[k] != kUnread && cells[k] != birth[k - kBirthAt]) return {};
    if (in_birth) cells[k] = birth[k - kBirthAt];
    if (cells[k] != kUnread) continue;
    if (++unread > 1) return {};
    unread_outside = k;
  }
  if (unread_outside == kLength) return HoldsResidentNumber(cells) ? cells : std::string();
  // One digit unread outside the birth: the check character calls for
  // one value there at most.
  for (char digit : std::string("0123456789X")) {
    if (digit == 'X' && unread_outside != kCheckAt) continue;
    cells[unread_outside] = digit;
    if (HoldsResidentNumber(cells)) return cells;
  }
  return {};
}

std::string CleanedPersonalNumber(const std::string& text) {
  std::string out;
  for (const char* p = text.c_str(); *p != '\0'; ++p) {
    char ch = *p;
    switch (ch) {
      case 'A': ch = '4'; break;
      case 'B': ch = '8'; break;
      case 'D': case 'O': case 'Q': case 'o': ch = '0'; break;  // round letters are zeros
      case 'I': case 'l': ch = '1'; break;
      case 'G': ch = '6'; break;
      case 'S': case 's': ch = '5'; break;
      case 'T': ch = '7'; break;
      case 'g': ch = '9'; break;
      case 'x': ch = 'X'; break;
      case ' ': continue;
      default: break;
    }
    out += ch;
  }
  // The check character of an 18-character number, lost (a narrow X the
  // digits' reading drops) or read as no digit, a hanzi among them (a serif
  // X read 叉), from the 17 digits before it.
  const bool seventeen_digits = out.size() >= 17 && std::all_of(out.begin(), out.begin() + 17, IsDigit);
  const bool check_as_hanzi = out.size() == 19 && static_cast<uint8_t>(out[17]) >= 0x80;
  if (seventeen_digits && out.size() == 17 && ResidentNumberCheck(out) == 'X') out += 'X';
  if (seventeen_digits && check_as_hanzi) out.resize(18);
  if (seventeen_digits && out.size() == 18 && !IsDigit(out[17]) && out[17] != 'X') out[17] = ResidentNumberCheck(out);
  const bool clean = std::all_of(out.begin(), out.end(), [](char ch) { return IsDigit(ch) || ch == 'X'; });
  return clean ? out : std::string("?");
}

}  // namespace mirrit::travel
