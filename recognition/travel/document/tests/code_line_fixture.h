// Builders of code lines for the decoding tests. The check digits are
// computed here independently of the code under test.
#pragma once

#include <cstring>
#include <string>

#include "common/text/gbk.h"
#include "recognition/travel/document/travel_doc_slots.h"

namespace mirrit::travel::testing {

inline char Check(const std::string& field) {
  static const int weights[] = {7, 3, 1};
  int sum = 0;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    const int v = c == '<' ? 0 : (c >= '0' && c <= '9') ? c - '0' : c - 'A' + 10;
    sum += v * weights[i % 3];
  }
  return static_cast<char>('0' + sum % 10);
}

inline std::string Pad(std::string text, std::size_t length) {
  text.resize(length, '<');
  return text;
}

// Line 2 of a passport (44 characters) with correct check digits.
struct PassportLine2 {
  std::string number = "E12345678";
  std::string nationality = "CHN";
  std::string birth = "850315";
  char sex = 'M';
  std::string expiry = "300101";
  std::string personal = "LCOCNMOEPAMAA<";

  std::string Build() const {
    std::string line = number + Check(number) + nationality + birth + Check(birth) + sex + expiry + Check(expiry) +
                       personal + Check(personal);
    line += Check(line.substr(0, 10) + line.substr(13, 7) + line.substr(21, 22));
    return line;
  }
};

// Line 2 of a Chinese passport with the birth and expiry given (YYMMDD)
// and every check holding.
inline std::string HeldLine2(const std::string& birth, const std::string& expiry, char sex = 'M') {
  PassportLine2 line;
  line.birth = birth;
  line.expiry = expiry;
  line.sex = sex;
  line.personal = "NGKELNPMMAFOA<";
  return line.Build();
}

inline void PutSlot(TravelDocSlots& slots, int n, const std::string& text) {
  std::memset(slots.slot[n].text, 0, sizeof slots.slot[n].text);
  std::memcpy(slots.slot[n].text, text.data(), text.size());
}

inline std::string SlotText(const TravelDocSlots& slots, int n) {
  return std::string(slots.slot[n].text, strnlen(slots.slot[n].text, sizeof slots.slot[n].text));
}

// GBK bytes of a UTF-8 text, through iconv.
inline std::string G(const char* utf8) { return *korvan::text::Utf8ToGbk(utf8); }

}  // namespace mirrit::travel::testing
