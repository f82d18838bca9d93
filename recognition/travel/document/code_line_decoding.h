// Decoding of the machine-readable code lines of passports, visas and
// permits into the slots of kind 1 and 4 (travel_doc_slots.h): check digits,
// repairs of misread "O"/"0", names, number, nationality, sex, dates and the
// document kind.
//
// Line formats: two lines of 44 characters (passports, visas), two lines of
// 36, or three lines of 30: the permit whose first line begins "C<", and
// the ICAO identity card (any other beginning), whose fields take the
// places a two-line code's take.
// With two lines, slot 14 holds code line 1 and slot 15 code line 2; with
// three, slots 13, 14 and 15 hold lines 1, 2 and 3. Positions past the end
// of a line read as no character: nothing here reads past a slot's text.
// Nothing reports an error: a field whose source is too short or unreadable
// is left empty, and a failed check puts "S" into slot 12.
#pragma once

#include "recognition/travel/document/travel_doc_slots.h"

namespace mirrit::travel {

// Slots of the code-line kinds.
inline constexpr int kSlotSurname = 0;
inline constexpr int kSlotGivenNames = 1;
inline constexpr int kSlotSex = 2;
inline constexpr int kSlotCountry = 3;
inline constexpr int kSlotBirth = 4;
inline constexpr int kSlotKind = 5;
inline constexpr int kSlotSubKind = 6;
inline constexpr int kSlotNumber = 7;
inline constexpr int kSlotExpiry = 8;
inline constexpr int kSlotExpiryCopy = 9;
inline constexpr int kSlotNationality = 10;
inline constexpr int kSlotChecks = 12;
inline constexpr int kSlotCodeLine1Of3 = 13;
inline constexpr int kSlotCodeLine1 = 14;
inline constexpr int kSlotCodeLine2 = 15;

// The check-digit rule of the code lines: weights 7, 3, 1 repeating from the
// first character; "<" counts 0, "0"-"9" their value, any other character
// its code minus 55 ("A" = 10 ... "Z" = 35). True when `check` is "0" plus
// the weighted sum modulo 10.
bool CheckDigitMatches(const char* text, int length, char check);

// Checks and repairs the second code line of a passport (exactly 44
// characters, else 0): document number, birth date, expiry date and
// personal number against their check digits, turning misread "O"/"0" where
// that makes a check hold. Answers 1 when all four hold (the line may have
// been repaired in place), else 0. Once all four hold, the composite check
// (43) is set to the digit they give.
int RepairPassportCodeLine(char* line, int length);

// Repairs the second line of a visa of two 36-character lines (line 1
// beginning "V"), laid out as a passport's up to its expiry check: the
// number, birth and expiry mended against their checks as a passport's,
// and a run of "O" between digits of its optional data (28-35) read as
// zeros. `line` holds at least 36 characters.
void RepairVisaCodeLine(char* line);

// The permit's line 2 repeats line 1's number (6-13) at 16-23: once line
// 1's number field holds its check, a look-alike letter read in the copy
// where line 1 has its digit (an "O" for a "0") is that digit.
void MendPermitNumberCopy(TravelDocSlots* slots);

// Checks the three-line card code: line 1 (exactly 30 characters, else 0)
// over positions 5-25 against 26, repairing one "O" at 5-20 where that makes
// the check hold; line 2's birth date (0-5 against 6) and expiry (8-13
// against 14). 1 when all hold, else 0.
int RepairCardCodeLines(TravelDocSlots* slots);

// The check digits of the decoded (and repaired) code lines of
// `line_count` lines: how many there are and how many hold. A line read
// upside down or not read holds none. A blank optional field with a
// filler check is not counted at all; a date holds only with a month of
// 1-12 and a day of 1-31.
struct CodeChecks {
  int held = 0;
  int total = 0;
  // The lines read have their format's lengths and every fixed part of its
  // layout in place (WellFormedCodeLines).
  bool well_formed = false;
  // A reading is taken when at least half of its checks hold: a single
  // check of lines read upside down or from a pattern holds by chance one
  // time in ten, two seldom. Lines read whole in their layout are taken
  // with fewer: specimens print wrong check digits and dates that are none,
  // and lines read upside down or from a pattern do not keep a layout. A
  // reading none of whose checks hold is never taken: nothing in it vouches
  // for a single character.
  bool Vouch() const { return held > 0 && (2 * held >= total || well_formed); }
};

// True when the code-line slots of `line_count` lines hold a whole code
// of one format: three lines of 30, two of 44 or two of 36 characters, all
// code-line characters, with letters where the document code, the states
// and the names stand, digits where the dates and the check digits stand
// and M, F or a filler for the sex.
bool WellFormedCodeLines(TravelDocSlots* slots, int line_count);

// True when the two code-line slots hold the French national card's lines:
// two of 36, line 2 a number of twelve with its check, given names, the
// birth with its check (a date or zeros), the sex and the check of both
// lines (35, over line 1 and line 2 up to it).
bool NationalCardCodeLines(TravelDocSlots* slots);

// The national card's fields: the surname from line 1 (5 on, up to a
// filler pair), the given names (13-26), the sex (34), the issuing state
// (2-4) as nationality and country, the birth (27-32) and the number
// (0-11).
void NationalCardFields(TravelDocSlots* slots);
CodeChecks CountCodeChecks(TravelDocSlots* slots, int line_count);

// The ICAO card code (line 1 not "C<"): a document number (5-13) whose
// check (14) fails mended by look-alike exchanges as a passport's (at any
// of its positions, since a card's number has letters anywhere). Once the
// number, birth and expiry checks hold: fillers past the names on line 3
// read as other characters, or a few too many or too few, are put right;
// when the composite check (line 2, 29) fails, optional fields read mostly
// as fillers are taken as blank where that makes the composite read hold,
// and otherwise, with both lines of 30, the composite is set to the digit
// the fields give.
void RepairIcaoCardCodeLines(TravelDocSlots* slots);

// True when every one of the `length` characters is 0-9, A-Z or "<".
bool IsCodeLineText(const char* text, int length);

// Maps in place "0" to "O", "1" to "I", "5" to "S", "6" to "G", "8" to "B",
// and answers whether every character is A-Z or a space; the scan stops at
// the first other character, the mapping applied up to there.
bool DigitsToLetters(char* text);

// Number of groups of "<"-free characters at positions from..to-1 of text
// (which must hold them); a one-character group after the first group is
// not counted.
int CountNameGroups(const char* text, int from, int to);

// The end of the surname that begins at `from`: the first "<<" (or a "<"
// that ends the text); the single "<" inside it separates its parts.
int SurnameEnd(const char* text, int from, int length);

// Derivation steps; each reads the code-line slots and writes its slots.
// Names of several parts come with their parts joined by a space.
void ReadCodeLineNames(TravelDocSlots* slots, int surname_slot, int given_slot);
void ReadCardCodeNames(TravelDocSlots* slots);
void ReadCodeDocumentNumber(TravelDocSlots* slots, int slot);
void ReadCodeNationality(TravelDocSlots* slots);
void CodeSexText(TravelDocSlots* slots, int slot);
void CodeDocumentKindTexts(TravelDocSlots* slots);
void CodeBirthDate(TravelDocSlots* slots, int slot);
void CardCodeDates(TravelDocSlots* slots);
// The ICAO card's fields (line 1 not "C<"), laid out as a two-line code's:
// birth and expiry (centuries by the dates alone), the document number of
// line 1 (5-13, a longer one running on past a filler at 14), the
// nationality code of line 2 (15-17) with its country's name, and the
// document kind texts of line 1's beginning.
void IcaoCardFields(TravelDocSlots* slots);

// The three-line code of an ICAO card: state codes read with look-alike
// digits and misread checks and fillers mended (RepairIcaoCardCodeLines),
// slot 12 "A" when the number, birth, expiry and composite checks hold,
// then the names, sex and IcaoCardFields.
void AssembleIcaoCard(TravelDocSlots* slots);
void CodeExpiryDate(TravelDocSlots* slots, int slot);

// Derives every field of the kind 1 and 4 slot columns from the code-line
// slots of `line_count` (2 or 3) lines.
void AssembleCodeRegionFields(TravelDocSlots* slots, int line_count);

// Kind 4 after reading: each "O" at positions 1-28 of slot 13 whose left
// neighbour is not A-Z and whose right neighbour is a digit becomes "0".
void FixThreeLineCodeZeros(TravelDocSlots* slots);

// The current calendar year of the local clock.
int CurrentYear();

}  // namespace mirrit::travel
