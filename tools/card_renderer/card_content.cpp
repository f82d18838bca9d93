/*
 * Makes up the text fields of a synthetic card from a seed: name, sex, nation, birth date, address
 * lines, number, validity and authority. Both makers draw the person and address first and then
 * hand over to FillCardFacts, which builds the number and validity on them. All draws of a card
 * come from one SeededRandom, so adding, removing or moving a draw changes the fields drawn after
 * it. NameOfSet stands apart with its own stream. Strings are UTF-8, which matters wherever sizes
 * are counted in bytes.
 */
#include "tools/card_renderer/card_content.h"

#include <algorithm>

#include "tools/card_renderer/text_lists.h"

namespace mirrit::cardrender {
namespace {

// Characters of an address line on either card kind: the lines end before
// the field column's right end (and, on the newer card, before the photo).
constexpr int kAddressCharsPerLine = 11;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

Date RandomDate(SeededRandom& rng, int first_year, int last_year) {
  Date d;
  d.year = rng.Between(first_year, last_year);
  d.month = rng.Between(1, 12);
  d.day = rng.Between(1, DaysIn(d.year, d.month));
  return d;
}

// The reference points into the list, which must not be empty: Below(0) gives 0 and there would be
// no element 0 to return.
template <typename T>
const T& PickFrom(SeededRandom& rng, const std::vector<T>& list) {
  return list[static_cast<std::size_t>(rng.Below(static_cast<int>(list.size())))];
}

std::vector<std::string> SplitCharacters(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length of a UTF-8 character, three bytes for a common hanzi; the
    // input has to be well-formed, as continuation bytes are not checked.
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

std::vector<std::string> WrapAddress(const std::string& address) {
  const std::vector<std::string> chars = SplitCharacters(address);
  std::vector<std::string> lines;
  std::string line;
  int count = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    line += chars[i];
    ++count;
    // Break at the line length, never leaving a single character behind.
    const std::size_t left = chars.size() - i - 1;
    // With 12 characters one is left at the eleventh, so all 12 stay on one line; 23 give lines of
    // 11 and 12. Letting the count pass 11 misses no later break, since only that last character
    // follows.
    if (count == kAddressCharsPerLine && left > 1) {
      lines.push_back(line);
      line.clear();
      count = 0;
    }
  }
  if (!line.empty()) lines.push_back(line);
  // Text beyond the third line is dropped.
  if (lines.size() > 3) lines.resize(3);
  return lines;
}

std::uint32_t SeededRandom::Next() {
  // splitmix64
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

// A range of zero or less answers 0 without using up a draw.
int SeededRandom::Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

// Each digit is multiplied by its weight and the sum modulo 11 picks the character: a 1 followed
// by sixteen zeros sums to 7, and checks[7] is '5'. The input must be digits.
char IdNumberCheckChar(const std::string& first17) {
  static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  static const char checks[] = "10X98765432";
  int sum = 0;
  for (int i = 0; i < 17 && i < static_cast<int>(first17.size()); ++i) sum += (first17[i] - '0') * weights[i];
  return checks[sum % 11];
}

// A 15-digit number fails on length, since the short form has no check character.
bool IdNumberCheckValid(const std::string& number) {
  if (number.size() != 18) return false;
  for (int i = 0; i < 17; ++i)
    if (number[i] < '0' || number[i] > '9') return false;
  return IdNumberCheckChar(number.substr(0, 17)) == number[17];
}

std::string TwoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) + static_cast<char>('0' + value % 10);
}

std::string DateDotted(const Date& d) {
  return std::to_string(d.year) + "." + TwoDigits(d.month) + "." + TwoDigits(d.day);
}

std::string DateDashed(const Date& d) {
  return std::to_string(d.year) + "-" + TwoDigits(d.month) + "-" + TwoDigits(d.day);
}

namespace {

// The number, validity and authority of a card whose person and address are
// drawn (shared by both kinds of content).
void FillCardFacts(CardContent& c, int kind, const Province& province, const std::string& place, SeededRandom& rng);

}  // namespace

CardContent MakeCardContent(int kind, std::uint64_t seed) {
  SeededRandom rng(seed);
  CardContent c;
  c.name = PickFrom(rng, Surnames());
  const int given = rng.Chance(70) ? 2 : 1;
  for (int i = 0; i < given; ++i) c.name += PickFrom(rng, GivenNameChars());
  c.sex = rng.Chance(50) ? "男" : "女";
  c.nation = rng.Chance(60) ? "汉" : PickFrom(rng, DrawnNations());
  c.birth = RandomDate(rng, 1940, 1999);

  const Province& province = PickFrom(rng, Provinces());
  const std::string& place = PickFrom(rng, province.places);
  std::string address = province.name + place + PickFrom(rng, Towns()) + PickFrom(rng, Streets()) +
                        std::to_string(rng.Between(1, 299)) + "号";
  if (rng.Chance(50)) address += PickFrom(rng, Villages()) + std::to_string(rng.Between(1, 30)) + "幢";
  c.address_lines = WrapAddress(address);
  // Reads c.sex and c.birth, so both have to be set by now; its draws also come before those for
  // the branch office below.
  FillCardFacts(c, kind, province, place, rng);
  c.authority = place + "公安局";
  if (rng.Chance(50)) c.authority += std::string(rng.Chance(50) ? "城东" : "城西") + "分局";
  return c;
}

CardContent MakeVariedCardContent(int kind, std::uint64_t seed) {
  // The seed is altered so this stream differs from the one MakeCardContent starts with the same
  // seed.
  SeededRandom rng(seed ^ 0xC0117E27ull);
  CardContent c;
  const int length = rng.Between(2, 4);
  if (length == 4) {
    c.name = PickFrom(rng, CompoundSurnames());
  } else {
    c.name = PickFrom(rng, Surnames());
  }
  // A compound surname already fills two of the four characters, so the count starts at 2 there
  // and at 1 otherwise.
  for (int i = length == 4 ? 2 : 1; i < length; ++i) c.name += PickFrom(rng, GivenNameChars());
  c.sex = rng.Chance(50) ? "男" : "女";
  c.nation = rng.Chance(30) ? "汉" : PickFrom(rng, Nations());
  c.birth = RandomDate(rng, 1940, 2002);

  const bool more = rng.Chance(50);
  const Province& province = PickFrom(rng, more ? MoreProvinces() : Provinces());
  const std::string& place = PickFrom(rng, province.places);
  std::string address = province.name + place;
  switch (rng.Below(3)) {
    case 0:  // a short village address: one line when it fits
      address += PickFrom(rng, Villages()) + std::to_string(rng.Between(1, 99)) + "号";
      break;
    case 1:
      address += PickFrom(rng, Towns()) + PickFrom(rng, Streets()) + std::to_string(rng.Between(1, 299)) + "号";
      break;
    default:
      address += PickFrom(rng, Towns()) + PickFrom(rng, Streets()) + std::to_string(rng.Between(1, 299)) + "号" +
                 PickFrom(rng, Villages()) + std::to_string(rng.Between(1, 30)) + "幢" +
                 std::to_string(rng.Between(1, 6)) + "单元" + std::to_string(rng.Between(101, 1802)) + "室";
      break;
  }
  c.address_lines = WrapAddress(address);
  FillCardFacts(c, kind, province, place, rng);
  // A municipality's card is issued by the city's bureau and a district
  // branch; elsewhere by the city's bureau, sometimes through a branch.
  std::string city = place;
  // Nine bytes are three hanzi, and the third must be 市. With 北京市 and 朝阳区 the last character of
  // the place is cut off and the authority reads 北京市公安局朝阳分局.
  if (province.name.size() == 9 && province.name.substr(6) == "市") {
    city = province.name;
    std::string district = place.substr(0, place.size() - 3);
    c.authority = city + "公安局" + district + "分局";
  } else {
    c.authority = city + "公安局";
    if (rng.Chance(40)) c.authority += std::string(rng.Chance(50) ? "城东" : "城西") + "分局";
  }
  return c;
}

namespace {

void FillCardFacts(CardContent& c, int kind, const Province& province, const std::string& /*place*/,
                   SeededRandom& rng) {
  // Six digits when the province code has two, which the 17 digits before the check character rely
  // on: 6, then 8 for the birth date and 3 for the sequence.
  const std::string region = province.code + TwoDigits(rng.Between(1, 19)) + TwoDigits(rng.Between(1, 29));
  // Odd for a man, even for a woman: a draw of 123 gives 247 or 246, written below with leading
  // zeros to three digits.
  const int sequence = rng.Between(0, 499) * 2 + (c.sex == "男" ? 1 : 0);
  const std::string seq = TwoDigits(sequence / 10) + std::string(1, static_cast<char>('0' + sequence % 10));
  // The draw is made for kind 1 alone, so the two kinds part in the stream from here. The short
  // form is 6 + 6 + 3 = 15 digits with a two-digit year and no check character.
  const bool short_number = kind == 1 && rng.Chance(20);
  if (short_number) {
    c.id_number = region + TwoDigits(c.birth.year % 100) + TwoDigits(c.birth.month) + TwoDigits(c.birth.day) + seq;
  } else {
    const std::string first17 =
        region + std::to_string(c.birth.year) + TwoDigits(c.birth.month) + TwoDigits(c.birth.day) + seq;
    c.id_number = first17 + IdNumberCheckChar(first17);
  }

  // Issued between the 16th birthday and 2020.
  c.valid_from = RandomDate(rng, std::max(c.birth.year + 16, 1990), 2020);
  if (kind == 1) {
    static const std::vector<std::string> spans = {"5", "10", "20", "长期"};
    c.validity_span = PickFrom(rng, spans);
  } else {
    // Years are compared without month or day: under 26 gives 10 years, under 46 gives 20, and
    // otherwise 0 marks a card without an end date. Born 1980 and issued 2010 makes 30, hence 20.
    const int years = c.valid_from.year - c.birth.year < 26 ? 10 : (c.valid_from.year - c.birth.year < 46 ? 20 : 0);
    if (years == 0) {
      c.validity_span = "长期";
    } else {
      c.valid_until = c.valid_from;
      c.valid_until.year += years;
      c.validity_span = DateDotted(c.valid_until);
    }
  }
}

}  // namespace

const char* NameSetName(NameSet set) {
  switch (set) {
    case NameSet::kLong: return "long";
    case NameSet::kLookAlikeSurnames: return "look-alike-surnames";
    default: return "drawn";
  }
}

bool NameSetFromName(const std::string& name, NameSet* set) {
  // Compares with NameSetName, so each name is spelled in one place; an unknown name leaves *set
  // untouched.
  for (const NameSet s : {NameSet::kDrawn, NameSet::kLong, NameSet::kLookAlikeSurnames}) {
    if (name != NameSetName(s)) continue;
    *set = s;
    return true;
  }
  return false;
}

std::string NameOfSet(NameSet set, std::uint64_t seed) {
  // A stream of its own, so that the rest of the card stays what its seed
  // draws.
  SeededRandom rng(seed ^ 0x5A3E1D0Bull);
  std::string name;
  switch (set) {
    case NameSet::kLong: {
      const int form = rng.Below(10);
      // Four hanzi with a two-character surname, three with one, or a
      // one-character surname and two given.
      if (form < 5) {
        name = PickFrom(rng, LongNameCompoundSurnames()) + PickFrom(rng, GivenNameChars()) +
               PickFrom(rng, GivenNameChars());
      } else if (form < 7) {
        name = PickFrom(rng, LongNameCompoundSurnames()) + PickFrom(rng, GivenNameChars());
      } else {
        name = PickFrom(rng, Surnames()) + PickFrom(rng, GivenNameChars()) + PickFrom(rng, GivenNameChars());
      }
      break;
    }
    case NameSet::kLookAlikeSurnames:
      name = PickFrom(rng, LookAlikeSurnames());
      for (int i = rng.Chance(60) ? 2 : 1; i > 0; --i) name += PickFrom(rng, GivenNameChars());
      break;
    // kDrawn draws nothing and leaves the name empty.
    default: break;
  }
  return name;
}

}  // namespace mirrit::cardrender
