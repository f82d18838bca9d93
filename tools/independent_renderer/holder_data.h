// Who a drawn document belongs to: names, dates, nation, address, numbers
// and issuing offices, drawn from small lists of real-looking values. The
// lists are this tool's own, written from what real documents carry.
#pragma once

#include <string>
#include <vector>

#include "tools/independent_renderer/random_source.h"

namespace mirrit::indep {

struct CalendarDate {
  int year = 2000;
  int month = 1;
  int day = 1;
  std::string Iso() const;           // 1985-03-02
  std::string Compact() const;       // 19850302
  std::string Dotted() const;        // 1985.03.02
  std::string MachineShort() const;  // 850302
};

// A date between two years, day valid for its month.
CalendarDate RandomDate(RandomSource& random, int first_year, int last_year);
// The same day `years` later (29 February becomes 28 February).
CalendarDate YearsLater(const CalendarDate& d, int years);
bool IsBefore(const CalendarDate& a, const CalendarDate& b);

// A Chinese holder: the name in hanzi (2 to 4 characters) with its pinyin.
struct ChineseName {
  std::string surname;  // UTF-8
  std::string given;
  std::string surname_latin;  // capitals, as a passport prints it
  std::string given_latin;
};
ChineseName RandomChineseName(RandomSource& random);

// The nations of the resident card, without the final "族".
const std::vector<std::string>& NationNames();

// A place of residence: the address as printed (split into lines by the
// card layout), the six-digit region code of its county.
struct Residence {
  std::string address;
  std::string region_code;
  std::string city;      // for the issuing office: "杭州市"
  std::string district;  // "西湖区"; empty when the bureau is the city's own (a county-level city)
};
// From the place list in use (listed_places.h) when there is one.
Residence RandomResidence(RandomSource& random);
// What follows the places of an address: a road or street and house
// number, or an estate's building, unit and room.
std::string RandomStreetAddress(RandomSource& random);
// A region code of the province's counties in the tool's list (of any
// county when it has none there).
std::string ListedRegionCode(RandomSource& random, const std::string& province);

// Resident identity number: region, birth date, sequence (odd for men),
// check character (ISO 7064 MOD 11-2).
std::string ResidentNumber(const std::string& region, const CalendarDate& birth, bool male, RandomSource& random);
char ResidentNumberCheck(const std::string& first17);

// The police office that issues a card at `residence`.
std::string IssuingOffice(const Residence& residence, RandomSource& random);

// Provinces as a Chinese passport prints a place: hanzi and pinyin.
struct ProvinceName {
  std::string han;
  std::string latin;
};
const std::vector<ProvinceName>& Provinces();

// A holder of a foreign passport: surname and given names of one or
// several parts (space separated, capitals), the issuing state's code.
struct ForeignHolder {
  std::string surname;
  std::string given;
  std::string state;
  std::string place_of_birth;
};
ForeignHolder RandomForeignHolder(RandomSource& random);

}  // namespace mirrit::indep
