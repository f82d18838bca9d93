// Kind 2's page pass: the passport data page read region by region into
// the passport-page column of the slots, then cross-checked with and
// completed from the code lines. Slot 12 holds a date or "?" here, never
// the "A"/"S" of a code-line result.
//
// Slots after a pass: 0 surname and 2 given name (Chinese), 1 and 3 their
// Latin forms, 4 sex "M"/"F"/"?", 5 date of birth, 6 date of issue, 12
// date of expiry (YYYY-MM-DD once code line 2 is complete, else as read),
// 7/8 place of birth and 10/11 place of issue (Chinese/Latin), 9 personal
// number, 13 document number, 14 issuing state, 15 and 16 the code lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recognition/travel/document/travel_doc_slots.h"

namespace mirrit::travel {

// Answers of a page pass.
inline constexpr int kPageRead = 0;
inline constexpr int kPageUpsideDown = 10;
inline constexpr int kPageTurnedFirst = 11;
inline constexpr int kPageTooEmpty = 12;
inline constexpr int kPageNoHanzi = 13;
inline constexpr int kPageNotStraightened = -12;
inline constexpr int kPageNoUsableLayout = -1000;

// The first slots a page pass clears.
inline constexpr int kPageClearedSlots = 17;

// Locates the regions of the deskewed page (`retry` selects the layout
// pass), reads them into the slots, saves the photo crop to
// `box_image_path` (when given) and finishes the fields. 0, 10 when the
// layout lies upside down, -1000 when there is none. DigitFieldFlag is 1
// only while the personal number is read and 0 when this returns.
// `code_lines`, when given, is a code-line reading of the same page (kind
// 1 slots): when every one of its checks holds and both lines are whole,
// its lines stand for the page's code-line boxes, which are then not read.
// With `turned_first`, a page showing no code lines of its own that lays
// out turned round is not read by its labels: 11 then, for the page to be
// read turned first. With such code lines, a page whose fields' area
// shows no hanzi is not read: 10 when it shows no code lines of its own,
// else 13 (unless it lays out turned round, or on the retry). `labelled`, when given, is set to the number of
// values the fields' area gave by their labels (or by their content), -1
// when it was not read that way.
int AssemblePassportPage(const uint8_t* page, int width, int height, TravelDocSlots* slots, const char* box_image_path,
                         int retry, const TravelDocSlots* code_lines = nullptr, bool turned_first = false,
                         int* labelled = nullptr);

// The cross-checks and completions of a read page, in chain order.
void FinishPassportFields(TravelDocSlots* slots, int retry);

// A read page's name whose hanzi no reading of theirs spells as the pinyin
// of its code lines (孔/KONG read 尉, heavy print boxing the glyph short),
// where code line 2 (slot 16) holds every check: the page would contradict
// its code lines, and the hanzi are answered as unread ("?") instead. Made
// once the page's readings are chosen, which count unread fields.
void UnreadNamesContradictingCodeLines(TravelDocSlots* slots);

// Whether the hanzi of a read page's name (slot 0 or 2, all hanzi) have a
// reading each that spells, in order, the letters of the name's pinyin in
// the slot after it.
bool NameHanziSpellPinyin(const TravelDocSlots& slots, int hanzi_slot);

// How many of slots 0-15 are empty or begin with "?"; true when 3 or more.
int EmptyPageSlots(const TravelDocSlots* slots);
bool TooManyEmptyPageSlots(const TravelDocSlots* slots);

// Step 7 of the assembly: with code line 2 (slot 16) complete, DD/MM/YY
// dates become YYYY-MM-DD: birth (5), issue (6) and expiry (12) with the
// centuries ChooseCenturies gives them together (a century the page
// printed, DD/MM/YYYY, holds). A birth
// date in no known form and an issue date not in DD/MM/YY are emptied; an
// expiry in another form is kept.
void LengthenPageDates(TravelDocSlots* slots);

// The photo crop saved for the page's photo box (left, right, first row,
// last row): a narrow or low box is widened to the photo's usual place.
void PassportPhotoCrop(const int32_t* box, int height, int32_t* crop);

// A printed date ("15 MAR 1985", with "O" read as "0" and "Z" as "2" where
// only digits belong) as DD/MM/YYYY, or DD/MM/YY when the century reads as
// neither 19 nor 20; a DD/MM/YY(YY) text and an empty one are left as they
// are; anything else becomes "?".
void ParsePageDate(char* text);
bool IsShortDate(const char* text);

// Code line 2 of a passport (44 characters) whose checks all hold: the
// number's, the birth's, the expiry's, the personal number's (or its
// blank) and the composite, its dates days of the calendar.
bool CodeLineTwoHolds(const std::string& line);

// Where code line 2 (slot 16) holds, its birth and expiry win over the
// page's print: a printed date read a digit off (1955 as 1966, 2029-02-03
// as 2029-02-08) while the code line carries it checked is a misreading.
// The print gives only what the code line lacks, the century (kept when
// it leaves a birth in the past). Dates as DD/MM/YYYY or DD/MM/YY.
void TakeVouchedCodeDates(TravelDocSlots* slots);

// The birth (`birth`) or the expiry of code line 2 (`line2`, whose checks
// hold) as DD/MM/YYYY, as its print reads, when the code line leaves its
// century beyond doubt: a birth in the 1900s when the 2000s would put it
// after `today` (YYYYMMDD), an expiry in the 2000s when that is at most ten
// years after it (a passport runs ten years at most). Empty otherwise:
// only the print tells the century then.
std::string CenturyCertainCodeDate(const std::string& line2, bool birth, int today);

// The births (YYYYMMDD) the birth of code line 2 (`line2`, whose checks
// hold) may be, the century left to the reader: in the 1900s, and in the
// 2000s unless that lies after `today` (YYYYMMDD): no holder is born after
// the day the page is read. None when the line does not hold.
std::vector<std::string> VouchedBirthsOfCodeLine(const std::string& line2, int today);

// Where code line 2 holds, a personal number (slot 9) whose check
// character fails and whose birth digits (YYYYMMDD) are one or two off
// the vouched birth (slot 5; 19850802 read 19860802) takes the birth's
// digits when its check then holds; one read a digit short or long takes
// NumberWithOneDigitMended by the vouched birth, and so does one ending in
// an X that holds its check but not the vouched birth (seventeen read
// characters that called for a check X by chance) with its first 17.
void TakeVouchedBirthInPersonalNumber(TravelDocSlots* slots);

// Where code line 2 holds, an issue date (slot 6, DD/MM/YY(YY) or not a
// date, `issue_read` as the page printed it) that the expiry and the
// holder's age (slot 5) do not allow becomes the one they allow, when
// exactly one fits the digits read (IssueDateOfValidity).
void TakeIssueDateOfValidity(TravelDocSlots* slots, const std::string& issue_read);

// True when the text holds any single-byte (non-Chinese) character.
bool HasNonChineseText(const char* text);

// Province names: a Chinese place fills in its pinyin, a pinyin place
// (but "SHANXI", which names two provinces) its Chinese name.
void MatchProvinceNames(TravelDocSlots* slots);
// The province MatchProvinceNames would take a place read as `text`
// ("量庆/C OIG ING": its hanzi before the slash, its Latin after) for,
// -1 when none lies nearer than the others. GBK text.
int ProvinceNearestRead(const std::string& text);

// Personal number: look-alike letters read as digits (round ones as 0),
// spaces dropped, "x" as "X"; anything else left makes it "?".
void CleanPersonalNumber(TravelDocSlots* slots);
// That cleaning of a read number's text ("?" when something else is left).
std::string CleanedPersonalNumber(const std::string& text);
// A personal number read as `chars` (GBK, one character each) of boxes
// `widths` columns wide whose check X was read as two 1s, one for each of
// its strokes ("...5632X" read "...563211"): its last two characters 1s,
// each about half a digit wide and together about one, that fails its
// check as read and holds it with an X in their place. That number, else
// empty.
std::string NumberWithCheckXReadAsTwoOnes(const std::vector<std::string>& chars, const std::vector<int>& widths);
// A personal number read with a digit lost or one too many (17 or 19
// characters) whose birth digits YYYYMMDD are known: the one number of 18
// that holds its check and the birth at its place, made by putting one
// digit back or taking one out; of several, the one whose digit stands
// beside its twin (a 5 lost of 555, a 1 doubled of 11). Empty when there
// is none or no one alone.
std::string NumberWithOneDigitMended(const std::string& number, const std::string& birth);
// A personal number read as `chars` (GBK, one character each) of boxes
// `widths` columns wide, a digit short where its reading shows where the
// digit went: a digit's box 1.6 times the digits' median width or wider
// (two digits boxed as one, 21 read 1) or a blank 0.7 of it wide or wider
// (a digit read as nothing). The one number of 18 made by putting a digit
// back there (beside the wide box, in the blank's place) that holds its
// check and the birth digits YYYYMMDD `birth` at their place; empty when
// none or several do. Put back anywhere before the birth, a digit makes
// several numbers that hold the check; where the reading lost it, one.
// Slivers (under a third of a digit wide) are no digits, and a check X
// the cleaning gives 17 digits calling for it is taken only where the
// boxes show 17 characters (two for a wide box): with 18 shown, a second
// digit is still lost.
std::string NumberWithDigitLostAtItsBox(const std::vector<std::string>& chars, const std::vector<int>& widths,
                                       const std::string& birth);
// Every number NumberWithDigitLostAtItsBox finds, one or several.
std::vector<std::string> NumbersWithDigitLostAtItsBox(const std::vector<std::string>& chars,
                                                      const std::vector<int>& widths, const std::string& birth);
// A personal number read as `chars` (GBK, one character each) of boxes
// `widths` columns wide that stands as 18 cells, slivers dropped: a digit
// or an X each, or a digit unread (a blank about a digit wide, a mark or
// hanzi no wider than a digit and a third), or two (a blank as wide as
// two digits boxed as one, or two digits cut apart at the wrong column: a
// part under 0.45 of a digit wide beside a box wider than a digit, each
// read as a digit). Every birth digit read is that of the vouched
// birth YYYYMMDD `birth`, and those unread take it;
// one digit unread outside the birth is the one its check character calls
// for. That number when it holds its check; empty otherwise, and when two
// digits or more are unread outside the birth.
std::string NumberWithUnreadDigitSolved(const std::vector<std::string>& chars, const std::vector<int>& widths,
                                        const std::string& birth);
// A personal number failing its check mended by the vouched birth's digits
// (YYYYMMDD) as TakeVouchedBirthInPersonalNumber mends it: a digit put
// back or taken out, or one or two of its birth digits off taken from the
// birth. Empty when it holds already or does not mend so.
std::string NumberMendedByBirth(const std::string& number, const std::string& birth);
// True when the text is a resident number: 17 digits and the check
// character their ISO 7064 MOD 11-2 sum calls for.
bool HoldsResidentNumber(const std::string& number);
// True when two digits are the code of a province, autonomous region or
// municipality of the mainland (11 Beijing to 65 Xinjiang), as a resident
// number's region begins.
bool IsMainlandProvinceCode(const std::string& two);
// A personal number read as `chars` (GBK, one character each) of boxes
// `widths` columns wide, without the slivers its reading cut off a glyph:
// a serif 1's foot read as a second 1 or as "●", the tips of a blurred 3
// as 1s. A sliver is a character less than a third of the characters'
// median width, or a Latin letter no digit is read as right after a 1
// that together with the 1 is no wider than a digit and a third (a slab
// serif 1 read "1L"). They are dropped only when the number does not hold its
// check as read and does without them; the text as read otherwise.
std::string PersonalNumberWithoutSlivers(const std::vector<std::string>& chars, const std::vector<int>& widths);

}  // namespace mirrit::travel
