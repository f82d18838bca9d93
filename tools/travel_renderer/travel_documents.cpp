/*
 * Makes the data of travel documents and the machine-readable lines that belong to it. A
 * document's fields are filled first, at random from a seed or from the fixed specimens, and
 * BuildCodeLines then derives the lines through the builder for its kind. The lines are a stored
 * copy: code that changes a field afterwards has to build them again. CodedNamesOf goes the other
 * way and reads the names back from the finished lines, as cut and filled there.
 */
#include "tools/travel_renderer/travel_documents.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>

#include "tools/travel_renderer/render_random.h"

namespace mirrit::travelrender {
namespace {

// Indexed by the numeric value of DocKind, so the order has to follow the enumerators.
constexpr const char* kKindNames[] = {"td3", "strip", "td1", "permit"};

// RandomDocument draws the first eight for Chinese holders and the other twelve for the rest, by
// fixed index. Adding a name means changing those numbers too.
constexpr const char* kSurnames[] = {"ZHANG", "WANG",    "LI",           "LIU",    "CHEN",    "YANG",     "HUANG",
                                     "ZHAO",  "SMITH",   "MUELLER",      "GARCIA", "ROSSI",   "NAKAMURA", "KIM",
                                     "SILVA", "OCONNOR", "VAN DER BERG", "NGUYEN", "IVANOVA", "DUBOIS"};
// Split in the same way: five Chinese names, then eleven others.
constexpr const char* kGivenNames[] = {"WEI",        "XIAO MING", "JING",  "SAN",         "YU TING", "JOHN",
                                       "ANNA MARIA", "PETER",     "SOFIA", "HIROSHI",     "MIN JUN", "LUCAS",
                                       "CHLOE",      "JAN",       "OLGA",  "PIERRE LOUIS"};
constexpr const char* kForeign[] = {"GBR", "DEU", "FRA", "ITA", "JPN", "KOR", "USA", "CAN",
                                    "AUS", "NLD", "ESP", "RUS", "THA", "SGP", "BRA"};

std::string Filler(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c == ' ' || c == '-') c = '<';
  return out;
}

// The result is exactly n characters long, cut or filled at the end, which the fixed offsets in
// the line builders depend on.
std::string Pad(std::string s, std::size_t n) {
  if (s.size() > n) s.resize(n);
  while (s.size() < n) s += '<';
  return s;
}

// Cutting happens at the end, so a long name loses given-name letters first: 17 + 2 + 12 = 31
// characters in a 30-character line drop the last one.
std::string Names(const TravelDocument& d, std::size_t n) {
  return Pad(Filler(d.surname) + "<<" + Filler(d.given_names), n);
}

int CenturyDigit(int year) { return year / 100 - 18; }  // 0 for the 1800s, 1, 2

void Td3Lines(TravelDocument& d) {
  const std::string number = Pad(d.number, 9);
  const std::string personal = Pad(d.personal_number, 14);
  // The offsets below assume a three-letter nationality and one sex character; another length
  // would shift every later field.
  std::string l2 = number + CheckDigit(number) + d.nationality + d.birth.Yymmdd() + CheckDigit(d.birth.Yymmdd()) +
                   d.sex + d.expiry.Yymmdd() + CheckDigit(d.expiry.Yymmdd()) + personal;
  // An unused personal number gets a filler as its check, although CheckDigit would return 0 for
  // it.
  l2 += personal == std::string(14, '<') ? '<' : CheckDigit(personal);
  // Leaves out the nationality at 10-12 and the sex at 20. The line is 43 characters long here,
  // and the composite check becomes the last.
  const std::string composite = l2.substr(0, 10) + l2.substr(13, 7) + l2.substr(21, 22);
  l2 += CheckDigit(composite);
  d.lines = {Pad(d.doc_type + "<" + d.issuer + Names(d, 39), 44), l2};
}

void Td1Lines(TravelDocument& d) {
  const std::string number = Pad(d.number, 9);
  const std::string l1 = Pad(d.doc_type + "<" + d.issuer + number + CheckDigit(number), 30);
  std::string l2 = d.birth.Yymmdd() + CheckDigit(d.birth.Yymmdd()) + d.sex + d.expiry.Yymmdd() +
                   CheckDigit(d.expiry.Yymmdd()) + Pad(d.nationality, 14);
  const std::string composite = l1.substr(5, 25) + l2.substr(0, 7) + l2.substr(8, 7) + l2.substr(18, 11);
  l2 = l2.substr(0, 29) + CheckDigit(composite);
  d.lines = {l1, l2, Names(d, 30)};
}

// The permit's code side as the engine decodes it: line 1 checked over
// 5-25 with its check at 26; line 2 with the region letter at 15 and the
// century markers at 27 and 28.
void PermitLines(TravelDocument& d) {
  // Padding to 26 before the check puts the check at 26 whatever the number's length; the second
  // Pad fills up to 30.
  std::string l1 = Pad("C<" + d.issuer + d.number, 26);
  l1 += CheckDigit(l1.substr(5, 21));
  l1 = Pad(l1, 30);
  // The region letter replaces the number's first letter, so the number must not be empty. These
  // 25 characters plus two fillers put the century digits at 27 and 28.
  std::string l2 = d.birth.Yymmdd() + CheckDigit(d.birth.Yymmdd()) + d.sex + d.expiry.Yymmdd() +
                   CheckDigit(d.expiry.Yymmdd()) + Pad(std::string(1, d.permit_region) + d.number.substr(1), 10);
  l2 += "<<";
  l2 += static_cast<char>('0' + CenturyDigit(d.birth.year));
  l2 += static_cast<char>('0' + CenturyDigit(d.expiry.year));
  l2 += '<';
  d.lines = {l1, l2, Names(d, 30)};
}

// February has 28 days in every year, so a drawn day is valid without knowing the year.
int DaysIn(int month) { return month == 2 ? 28 : (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31; }

}  // namespace

const char* DocKindName(DocKind k) { return kKindNames[static_cast<int>(k)]; }

std::optional<DocKind> DocKindFromName(const std::string& name) {
  for (int k = 0; k < 4; ++k)
    if (name == kKindNames[k]) return static_cast<DocKind>(k);
  return std::nullopt;
}

// Zero-padded with the year first, so comparing two of these strings as text compares the dates.
std::string Date::Iso() const {
  char s[16];
  std::snprintf(s, sizeof s, "%04d-%02d-%02d", year % 10000, month % 100, day % 100);
  return s;
}

// The century is lost: 1926 and 2026 both give 26.
std::string Date::Yymmdd() const {
  char s[16];
  std::snprintf(s, sizeof s, "%02d%02d%02d", year % 100, month % 100, day % 100);
  return s;
}

// Weights 7, 3, 1 repeat, letters count from A = 10 and anything else is zero. For 740812 the sum
// is 49 + 12 + 0 + 56 + 3 + 2 = 122, so the check is 2.
char CheckDigit(const std::string& text) {
  static constexpr int kWeights[3] = {7, 3, 1};
  int sum = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : 0;
    sum += v * kWeights[i % 3];
  }
  return static_cast<char>('0' + sum % 10);
}

void BuildCodeLines(TravelDocument& doc) {
  switch (doc.kind) {
    case DocKind::kTd3Page:
    case DocKind::kTd3Strip: Td3Lines(doc); break;
    case DocKind::kTd1Card: Td1Lines(doc); break;
    case DocKind::kPermitCode: PermitLines(doc); break;
  }
}

TravelDocument RandomDocument(DocKind kind, std::uint64_t seed) {
  // Each draw advances the generator, so adding, removing or reordering one changes the documents
  // that existing seeds give.
  std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + static_cast<int>(kind));
  auto below = [&rng](int n) { return RandomBelow(rng, n); };
  auto digits = [&rng](int n) { return RandomDigits(rng, n); };
  TravelDocument d;
  d.kind = kind;
  const bool chinese = kind == DocKind::kPermitCode || below(2) == 0;
  d.surname = chinese ? kSurnames[below(8)] : kSurnames[8 + below(12)];
  d.given_names = chinese ? kGivenNames[below(5)] : kGivenNames[5 + below(11)];
  d.nationality = chinese ? "CHN" : kForeign[below(15)];
  d.issuer = d.nationality;
  d.sex = below(2) ? 'M' : 'F';
  const int birth_year = 1935 + below(70);
  d.birth = {birth_year, 1 + below(12), 0};
  // The day is drawn after the month because its range depends on it.
  d.birth.day = 1 + below(DaysIn(d.birth.month));
  const int expiry_year = 2018 + below(15);
  d.expiry = {expiry_year, 1 + below(12), 0};
  d.expiry.day = 1 + below(DaysIn(d.expiry.month));
  switch (kind) {
    case DocKind::kTd3Page:
    case DocKind::kTd3Strip:
      d.doc_type = "P";
      d.number =
          chinese ? std::string(1, "EG"[below(2)]) + digits(8)
                  : std::string(1, static_cast<char>('A' + below(26))) + static_cast<char>('A' + below(26)) + digits(7);
      d.personal_number = below(3) == 0 ? digits(10) : "";
      break;
    case DocKind::kTd1Card:
      d.doc_type = "I";
      d.number = std::string(1, static_cast<char>('A' + below(26))) + digits(8);
      break;
    case DocKind::kPermitCode:
      d.doc_type = "C";
      d.permit_region = below(2) ? 'H' : 'M';
      d.issuer = "CHN";
      d.number = "C" + digits(8);
      break;
  }
  BuildCodeLines(d);
  return d;
}

namespace {

// Surname parts of names that take several (joined by a space, "<" in the
// code line).
constexpr const char* kSurnameParts[] = {"KOWALSKA", "NOWAK", "GARCIA", "DE LA CRUZ", "MARTIN", "SANTOS",
                                         "MUELLER",  "LUDWIG", "OU",     "YANG",       "DA SILVA", "PEREIRA"};

// A document number as several states issue them: nine characters with
// letters anywhere.
std::string MixedNumber(std::mt19937_64& rng) {
  std::string number;
  for (int k = 0; k < 9; ++k)
    number += RandomBelow(rng, 10) < 4 ? static_cast<char>('A' + RandomBelow(rng, 26))
                                       : static_cast<char>('0' + RandomBelow(rng, 10));
  return number;
}

}  // namespace

TravelDocument RandomVariedDocument(DocKind kind, std::uint64_t seed, int today_year) {
  TravelDocument d = RandomDocument(kind, seed);
  // A separate generator leaves RandomDocument's draws untouched; this one only replaces fields in
  // its result.
  std::mt19937_64 rng(seed * 0xD1B54A32D192ED03ull + 17 + static_cast<int>(kind));
  auto below = [&rng](int n) { return RandomBelow(rng, n); };
  // Permits keep their number because PermitLines expects one leading letter that it can replace.
  if (kind != DocKind::kPermitCode) {
    if (below(2) == 0) d.number = MixedNumber(rng);
    if (below(3) == 0) {
      const int a = below(static_cast<int>(std::size(kSurnameParts)));
      // Steps 1 to 11 places on from a, modulo 12, so the two parts always differ: a = 11 with a
      // draw of 0 gives 0.
      const int b = (a + 1 + below(static_cast<int>(std::size(kSurnameParts)) - 1)) %
                    static_cast<int>(std::size(kSurnameParts));
      d.surname = std::string(kSurnameParts[a]) + " " + kSurnameParts[b];
    }
  }
  // Births from 1900 on; an expiry from 1990 up to ten years ahead, after the
  // holder's birth. A birth in a year whose last two digits have come round
  // again this century goes with a document that expired before that year
  // came round, as old specimens do, since nothing else in the code lines
  // tells the two centuries apart.
  const int kind_of_birth = below(10);
  int birth_year = kind_of_birth < 2 ? 1900 + below(30) : 1930 + below(today_year - 1 - 1930);
  int expiry_year = 0;
  const bool ambiguous_birth = birth_year + 100 <= today_year;
  if (ambiguous_birth) {
    // A birth in 1910 gives a first year of 1990 and 20 choices, so the expiry falls in 1990-2009,
    // before 2010 could be read as the birth year.
    const int first = std::max(1990, birth_year + 20);
    expiry_year = first + below(std::max(1, birth_year + 100 - first));
  } else {
    // Starting a year after the birth keeps the expiry later whatever months and days are drawn.
    const int first = std::max(1990, birth_year + 1);
    expiry_year = first + below(today_year + 10 - first);
  }
  d.birth = {birth_year, 1 + below(12), 0};
  d.birth.day = 1 + below(DaysIn(d.birth.month));
  d.expiry = {expiry_year, 1 + below(12), 0};
  d.expiry.day = 1 + below(DaysIn(d.expiry.month));
  // The lines still hold RandomDocument's number, surname and dates until this call.
  BuildCodeLines(d);
  return d;
}

CodedNames CodedNamesOf(const TravelDocument& doc) {
  CodedNames names;
  if (doc.lines.empty()) return names;
  // Three-line documents have the names on the last line; two-line ones have them on the first,
  // after five characters of type and issuer.
  const std::string line = doc.lines.size() == 3 ? doc.lines[2] : doc.lines[0].substr(5);
  // Trailing fillers go first, so padding does not turn into spaces. A hyphen comes back as a
  // space, since both were written as a filler.
  auto spaced = [](std::string part) {
    while (!part.empty() && part.back() == '<') part.pop_back();
    for (char& c : part)
      if (c == '<') c = ' ';
    return part;
  };
  const std::size_t split = line.find("<<");
  names.surname = spaced(line.substr(0, split));
  // With no double filler the whole line counts as surname and the given names stay empty.
  if (split == std::string::npos) return names;
  const std::string rest = line.substr(split + 2);
  names.given_names = spaced(rest.substr(0, rest.find("<<")));
  return names;
}

std::vector<TravelDocument> IcaoSpecimens() {
  TravelDocument td3;
  td3.kind = DocKind::kTd3Page;
  td3.doc_type = "P";
  td3.issuer = "UTO";
  td3.nationality = "UTO";
  td3.surname = "ERIKSSON";
  td3.given_names = "ANNA MARIA";
  td3.number = "L898902C3";
  td3.sex = 'F';
  td3.birth = {1974, 8, 12};
  td3.expiry = {2012, 4, 15};
  td3.personal_number = "ZE184226B";
  td3.specimen = true;
  BuildCodeLines(td3);
  TravelDocument strip = td3;
  strip.kind = DocKind::kTd3Strip;
  TravelDocument td1 = td3;
  td1.kind = DocKind::kTd1Card;
  td1.doc_type = "I";
  td1.number = "D23145890";
  td1.personal_number.clear();
  // The copy still carries the passport's two lines, so they are rebuilt for the card. The strip
  // needs no rebuild, as both passport kinds share one builder.
  BuildCodeLines(td1);
  return {td3, strip, td1};
}

}  // namespace mirrit::travelrender
