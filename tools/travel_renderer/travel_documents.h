// The content of synthetic travel documents: the printed fields and the
// machine-readable code lines built from them, with check digits computed
// here (independently of the engine), and the ICAO Doc 9303 specimens.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirrit::travelrender {

enum class DocKind {
  kTd3Page,     // passport data page: two lines of 44
  kTd3Strip,    // the code strip of a page alone
  kTd1Card,     // three lines of 30
  kPermitCode,  // the code side of a Hong Kong/Macao permit (three of 30)
};

const char* DocKindName(DocKind k);
std::optional<DocKind> DocKindFromName(const std::string& name);

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
  std::string Iso() const;     // YYYY-MM-DD
  std::string Yymmdd() const;  // YYMMDD
};

struct TravelDocument {
  DocKind kind = DocKind::kTd3Page;
  std::string doc_type;     // "P", "I", "C"
  std::string issuer;       // issuing state (three letters)
  std::string nationality;  // three letters
  std::string surname;      // A-Z and spaces
  std::string given_names;  // A-Z and spaces
  std::string number;       // document number as printed
  char sex = 'M';
  Date birth;
  Date expiry;
  std::string personal_number;     // TD3 optional data
  char permit_region = 'H';        // permits: H (Hong Kong) or M (Macao)
  std::vector<std::string> lines;  // the code lines, top first
  bool specimen = false;
};

// The ICAO check digit (weights 7, 3, 1; "<" 0, digits their value, letters
// 10-35) of `text`, as a character.
char CheckDigit(const std::string& text);

// Fills doc.lines from the fields.
void BuildCodeLines(TravelDocument& doc);

// A document of the kind with fields drawn from the seed: CHN or foreign
// passports, cards and permits.
TravelDocument RandomDocument(DocKind kind, std::uint64_t seed);

// A document of the kind with the content real documents vary in as well:
// numbers with letters anywhere, surnames of two parts, births from 1900
// and documents expired since 1990 (a birth before 1930 goes with a
// document that expired before its two-digit year came round again). Dates
// stay consistent with `today_year`: no birth after it, no expiry more than
// ten years beyond it.
TravelDocument RandomVariedDocument(DocKind kind, std::uint64_t seed, int today_year);

// The surname and given names as the document's code lines hold them
// (cut to the line's room), their parts joined by a space.
struct CodedNames {
  std::string surname;
  std::string given_names;
};
CodedNames CodedNamesOf(const TravelDocument& doc);

// The specimens of ICAO Doc 9303: the TD3 passport of Anna Maria Eriksson
// (page and strip) and the TD1 card.
std::vector<TravelDocument> IcaoSpecimens();

}  // namespace mirrit::travelrender
