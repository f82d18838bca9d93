// The printed content of one synthetic resident ID card: a person, the card's
// number, validity and issuing authority, drawn from fixed word lists by a
// seeded generator so that every seed always gives the same card.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mirrit::cardrender {

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
};

// All texts are UTF-8.
struct CardContent {
  std::string name;
  std::string sex;     // "男" or "女"
  std::string nation;  // without "族", one of the 56 names
  Date birth;
  std::vector<std::string> address_lines;  // 1 to 3 lines as printed
  std::string id_number;                   // 18 characters (kind 1 also 15)
  Date valid_from;
  // Kind 1: "5", "10", "20" or "长期"; kind 2: the end date "YYYY.MM.DD" or
  // "长期".
  std::string validity_span;
  Date valid_until;  // kind 2 with an end date
  std::string authority;
};

// A small deterministic generator (the same numbers on every platform).
class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  std::uint32_t Next();
  // Uniform in 0 .. n - 1 (0 for n <= 0).
  int Below(int n);
  // Uniform in lo .. hi inclusive.
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::uint64_t state_;
};

// The ISO 7064 MOD 11-2 check character of the first 17 digits of an ID
// number: '0'-'9' or 'X'.
char IdNumberCheckChar(const std::string& first17);

// Whether an 18-character number's check character agrees with its digits.
bool IdNumberCheckValid(const std::string& number);

// Content of a card of `kind` (1 or 2) from `seed`. Kind 1 uses a
// 15-digit number for about one card in five.
CardContent MakeCardContent(int kind, std::uint64_t seed);
// The varied cards' content: names of 2 to 4 characters, every nation of
// the list, more provinces and municipalities, addresses of 1 to 3 lines
// and authorities with a district's branch.
CardContent MakeVariedCardContent(int kind, std::uint64_t seed);

// Which names a card prints: those its content draws, long ones (three or
// four hanzi, half of them with a two-character surname: 欧阳 司马 诸葛 公孙
// …) or ones whose surname has a look-alike (佘 余 丛 从 曲 牟 车 …).
enum class NameSet { kDrawn, kLong, kLookAlikeSurnames };
const char* NameSetName(NameSet set);  // "drawn", "long", "look-alike-surnames"
bool NameSetFromName(const std::string& name, NameSet* set);
// The name of `set` for the card of `seed` (UTF-8); empty for kDrawn.
std::string NameOfSet(NameSet set, std::uint64_t seed);

// An address cut into the lines a card prints (11 characters a line, never
// a single character left alone on the last).
std::vector<std::string> WrapAddress(const std::string& address);

// "YYYY" "MM" "DD" helpers.
std::string TwoDigits(int value);
std::string DateDotted(const Date& d);  // "YYYY.MM.DD"
std::string DateDashed(const Date& d);  // "YYYY-MM-DD"

}  // namespace mirrit::cardrender
