/*
 * Builds the two code lines by cutting or filling each part to a fixed width, so both come to 44
 * characters when the dates give six each.
 */
#include "tools/independent_renderer/machine_zone.h"

namespace mirrit::indep {
namespace {

std::string Filled(std::string s, std::size_t length) {
  if (s.size() > length) s.resize(length);
  // The cut above must come first, or this unsigned difference would wrap around for a long text.
  s.append(length - s.size(), '<');
  return s;
}

std::string CodeWords(const std::string& words) {
  std::string out;
  for (char c : words) out += c == ' ' || c == '-' ? '<' : c;
  return out;
}

}  // namespace

// The weights repeat 7, 3, 1 from the left: AB1 gives 10 x 7 + 11 x 3 + 1 x 1 = 104, so the digit
// is 4.
char CheckDigit(const std::string& field) {
  static const int kWeights[] = {7, 3, 1};
  int sum = 0;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : 0;
    sum += v * kWeights[i % 3];
  }
  return static_cast<char>('0' + sum % 10);
}

std::string CodeNameField(const std::string& surname, const std::string& given) {
  std::string field = CodeWords(surname);
  if (!given.empty()) field += "<<" + CodeWords(given);
  return Filled(field, 39);
}

std::string CodeLine1(const MachineZoneData& d) {
  return Filled(d.type, 2) + Filled(d.issuer, 3) + CodeNameField(d.surname, d.given);
}

std::string CodeLine2(const MachineZoneData& d) {
  const std::string number = Filled(d.number, 9);
  const std::string birth = d.birth.MachineShort(), expiry = d.expiry.MachineShort();
  const std::string optional = Filled(d.optional, 14);
  // An absent optional field takes the filler here, where CheckDigit would give 0.
  const char optional_check = d.optional.empty() ? '<' : CheckDigit(optional);
  const std::string part1 = number + CheckDigit(number);
  const std::string part2 = birth + CheckDigit(birth);
  const std::string part3 = expiry + CheckDigit(expiry);
  const std::string part4 = optional + optional_check;
  // The last digit covers the four parts with their own check digits, but not nationality or sex.
  // Widths: 10 + 3 + 7 + 1 + 7 + 15 + 1 = 44.
  return part1 + Filled(d.nationality, 3) + part2 + d.sex + part3 + part4 + CheckDigit(part1 + part2 + part3 + part4);
}

}  // namespace mirrit::indep
