#include "recognition/idcard/document/newcard/validity_unread_digits.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "common/text/gbk.h"

namespace mirrit::idcard {
namespace {

constexpr char kUnread = '?';
// More characters than this that stand for digits leave the dates to the
// other rules (3^4 readings at most).
constexpr int kMaxUnreadCharacters = 4;
// More unread digits than this in one date that neither the other date nor
// the calendar decides leave it empty.
constexpr int kMaxOpenDigits = 2;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One character of the line: a digit, or one that may stand for 0-2 digits.
struct Token {
  char digit = 0;     // 0: not read as a digit
  bool ones = false;  // a look-alike of "1" or "11" joined with dots
};

}  // namespace

// Characters of verticals and bars that serifed 1s joined with their dots
// read as (".11." read 重, "1." read 磊 or, in heavy sans print, 震 and
// 赢, 磊 and 墓 its next candidates); measured on independently drawn backs.
bool IsOnesLookAlike(const char* cell) {
  static const std::string look_alikes[] = {
      korvan::text::Gbk("直"), korvan::text::Gbk("重"), korvan::text::Gbk("且"), korvan::text::Gbk("萁"),
      korvan::text::Gbk("土"), korvan::text::Gbk("瓦"), korvan::text::Gbk("墓"), korvan::text::Gbk("目"),
      korvan::text::Gbk("川"), korvan::text::Gbk("磊"), korvan::text::Gbk("止"), korvan::text::Gbk("震"),
      korvan::text::Gbk("赢")};
  for (const std::string& g : look_alikes)
    if (cell[0] == g[0] && cell[1] == g[1]) return true;
  return false;
}

namespace {

bool Cell(const char* cells, std::size_t i, const std::string& gbk) {
  return cells[i] == gbk[0] && cells[i + 1] == gbk[1];
}

std::vector<Token> Tokens(const char* cells, std::size_t length, bool long_term) {
  static const std::string chang = korvan::text::Gbk("长"), qi = korvan::text::Gbk("期"),
                           yi = korvan::text::Gbk("一");
  std::vector<Token> tokens;
  int digits = 0;
  for (std::size_t i = 0; i + 1 < length; i += 2) {
    const bool dash = cells[i] == '-' || Cell(cells, i, yi);
    // On a long-term card the start ends at the dash or at the word.
    if (long_term && (Cell(cells, i, chang) || Cell(cells, i, qi) || (dash && digits >= 4))) break;
    if (dash) continue;
    if (IsDigit(cells[i])) {
      tokens.push_back({cells[i]});
      ++digits;
    } else {
      tokens.push_back({0, IsOnesLookAlike(cells + i)});
    }
  }
  return tokens;
}

int Year(const std::string& d) { return std::atoi(d.substr(0, 4).c_str()); }

bool ValidDate(const std::string& d) {
  const int year = Year(d), month = std::atoi(d.substr(4, 2).c_str()), day = std::atoi(d.substr(6, 2).c_str());
  return year >= 1900 && year <= 2099 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool Matches(const std::string& pattern, const std::string& digits) {
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != kUnread && pattern[i] != digits[i]) return false;
  return true;
}

// A heavy "2" read as "1" gives a year 10xx; a year's lost century.
void CardCentury(std::string& d) {
  if (d[0] == '1' && d[1] == '0') d[0] = '2';
  if (d[0] == kUnread && d[1] == kUnread && d[2] != kUnread) {
    d[0] = d[2] == '9' ? '1' : '2';
    d[1] = d[2] == '9' ? '9' : '0';
  }
  if (d[0] == kUnread && (d[1] == '0' || d[1] == '9')) d[0] = d[1] == '0' ? '2' : '1';
}

// The one date the pattern's open digits can make, or "".
std::string OnlyDate(const std::string& pattern) {
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] == kUnread) open.push_back(i);
  if (open.size() > static_cast<std::size_t>(kMaxOpenDigits)) return "";
  int fills = 1;
  for (std::size_t k = 0; k < open.size(); ++k) fills *= 10;
  std::string found;
  for (int f = 0; f < fills; ++f) {
    std::string d = pattern;
    for (std::size_t k = 0, rest = static_cast<std::size_t>(f); k < open.size(); ++k, rest /= 10)
      d[open[k]] = static_cast<char>('0' + rest % 10);
    if (!ValidDate(d)) continue;
    if (!found.empty()) return "";
    found = d;
  }
  return found;
}

// The start and end of a card of 5, 10 or 20 years from two patterns:
// month and day shared, the years a span apart.
std::optional<std::array<std::string, 2>> PairOf(std::string from, std::string to) {
  CardCentury(from);
  CardCentury(to);
  for (std::size_t i = 4; i < 8; ++i) {
    if (from[i] == kUnread) from[i] = to[i];
    if (to[i] == kUnread) to[i] = from[i];
    if (from[i] != to[i]) return std::nullopt;
  }
  int year = 0, span = 0, found = 0;
  for (int y = 1900; y <= 2099; ++y) {
    const std::string start = std::to_string(y);
    if (!Matches(from.substr(0, 4), start)) continue;
    for (int s : {5, 10, 20}) {
      if (!Matches(to.substr(0, 4), std::to_string(y + s))) continue;
      year = y;
      span = s;
      ++found;
    }
  }
  if (found != 1) return std::nullopt;
  from.replace(0, 4, std::to_string(year));
  to.replace(0, 4, std::to_string(year + span));
  const std::string start = OnlyDate(from);
  if (start.empty()) return std::nullopt;
  return std::array<std::string, 2>{start, std::to_string(year + span) + start.substr(4)};
}

std::string Dashed(const std::string& d) { return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2); }

}  // namespace

namespace {

// The dates every reading agrees on. With `ones`, a look-alike of 1s stands
// for "1" or "11"; every other character not read as a digit for 0-2
// digits.
std::optional<ValidityDates> AgreedDates(const std::vector<Token>& tokens, const std::vector<std::size_t>& unread,
                                         bool long_term, bool ones) {
  int readings = 1;
  for (std::size_t k = 0; k < unread.size(); ++k) readings *= 3;
  std::optional<ValidityDates> agreed;
  for (int r = 0; r < readings; ++r) {
    // Reading r: unread character k takes choice (r / 3^k) % 3.
    std::string digits;
    std::size_t rest = static_cast<std::size_t>(r);
    bool skipped = false;
    for (const Token& t : tokens) {
      if (t.digit != 0) {
        digits += t.digit;
        continue;
      }
      const std::size_t choice = rest % 3;
      rest /= 3;
      if (ones && t.ones) {
        // Choices 1 and 2 only: the others repeat them.
        if (choice == 0) skipped = true;
        digits.append(choice, '1');
      } else {
        digits.append(choice, kUnread);
      }
    }
    if (skipped) continue;
    std::optional<ValidityDates> dates;
    if (long_term && digits.size() == 8) {
      std::string start = digits;
      CardCentury(start);
      start = OnlyDate(start);
      if (!start.empty()) dates = ValidityDates{Dashed(start), ""};
    } else if (!long_term && (digits.size() == 16 || digits.size() == 17)) {
      // 17: the dash read as a digit.
      if (const auto pair = PairOf(digits.substr(0, 8), digits.substr(digits.size() - 8)))
        dates = ValidityDates{Dashed((*pair)[0]), Dashed((*pair)[1])};
    }
    if (!dates) continue;
    if (agreed && (agreed->from != dates->from || agreed->to != dates->to)) return std::nullopt;
    agreed = dates;
  }
  return agreed;
}

}  // namespace

std::optional<ValidityDates> ValidityWithUnreadDigits(const char* cells, std::size_t length, bool long_term) {
  const std::vector<Token> tokens = Tokens(cells, length, long_term);
  std::vector<std::size_t> unread;
  bool any_ones = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].digit != 0) continue;
    unread.push_back(i);
    any_ones = any_ones || tokens[i].ones;
  }
  if (unread.empty() || unread.size() > static_cast<std::size_t>(kMaxUnreadCharacters)) return std::nullopt;
  // The look-alikes of 1s read as 1s first; when that makes no dates, as
  // any digits.
  if (any_ones)
    if (auto dates = AgreedDates(tokens, unread, long_term, true)) return dates;
  return AgreedDates(tokens, unread, long_term, false);
}

}  // namespace mirrit::idcard
