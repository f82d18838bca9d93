// What the files of the labelled reading of a data page share: the pieces
// cut and read, the measures they are told apart by, and the steps each
// file offers the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recognition/travel/document/passport/name_spelling.h"
#include "recognition/travel/document/passport/page_labelled_fields.h"
#include "recognition/travel/document/passport/page_layout.h"
#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/ocr/hanzi_glyph_choice.h"

namespace mirrit::travel::labelled {

// Slots of the page column.
constexpr int kSurnameSlot = 0, kGivenSlot = 2, kSexSlot = 4, kBirthSlot = 5, kIssueSlot = 6;
constexpr int kBirthPlaceSlot = 7, kPersonalSlot = 9, kIssuePlaceSlot = 10, kExpirySlot = 12;

constexpr int kMaxPieces = 48;
// Grey levels below the paper that make a pixel ink for the cutting.
constexpr int kLeastInkContrast = 40;
// The share of the paper's grey that ink is darker by, as its divisor.
constexpr int kInkContrastShare = 4;
// The cut with the least contrast on dark paper: ink darker than the
// paper by this share of its grey, as its divisor. Labels on paper of
// grey 129-148 print 20-45 levels under it (the values far more).
constexpr int kPaleInkPaperShare = 5;
// Labels read on a page whose labels were cut at that contrast, fewer of
// which leave the cut to be made again with the least contrast (a page
// prints a dozen labels and more).
constexpr int kFewestLabels = 3;
// Latin letters a place read short must show for its province to be
// told by how its hanzi and pinyin begin.
constexpr std::size_t kLeastBegunPlaceLetters = 3;
// Latin letters a place read with no hanzi (its hanzi read as marks) must
// show for the provinces' matching to be asked what it names.
constexpr std::size_t kLeastMarkedPlaceLetters = 4;
// Digits of a personal number known by its text alone, and the other
// characters it may be read with (blanks, slivers read as marks, its X).
constexpr int kLeastPersonalDigits = 15;
constexpr int kMostOtherPersonalChars = 4;
// Columns a value may start away from its label's start.
constexpr int kColumnSlack = 60;
constexpr int kMaxPieceChars = 50;
// A hanzi code (GBK, lead byte low as read: 　) standing in for a hanzi
// whose candidates are not known yet.
constexpr uint16_t kUnknownHanzi = 0xA1A1;
// A hanzi of a name cut in two by the reader (刚 read 冈 and 刂): two
// neighbours each narrower than this many tenths of the name's glyph
// height, together no wider than kJoinedHanziTenths. Two hanzi read as one
// (春婷 read 算): a box at least kMergedHanziTenths wide. A name's hanzi
// are about as wide as high: on the independently drawn pages 1-1000 the
// halves measured 0.28-0.54 glyph heights, joined 0.56-0.92, and a pair
// read as one 2.0.
constexpr int kNarrowHanziTenths = 7;
constexpr int kJoinedHanziTenths = 13;
constexpr int kMergedHanziTenths = 16;
// A name's hanzi part read as Latin letters is cut again into as many
// hanzi as its pinyin has syllables when it is 0.7 to 1.4 glyph heights
// wide per syllable (hanzi about as wide as high, their gaps a fifth),
// for names of at most four hanzi.
constexpr int kLeastRegroupTenths = 7, kMostRegroupTenths = 14;
// Hanzi boxed with the slash and letters after them end at most this many
// tenths of a glyph height per hanzi from their box's start.
constexpr int kMostCutHanziEndTenths = 12;
constexpr int kLongestRegroupedName = 4;
// Splits of a name's pinyin looked at for the syllable of each hanzi.
constexpr std::size_t kMostNameSplits = 8;
// A label lies above its value by at most this many value heights.
constexpr int kLabelReach = 3;
// Lowercase letters that make a read piece a label on their own.
constexpr int kLabelLowercase = 3;
// The least share of a label's hanzi (as a common subsequence, and two of
// them at least) a read label must hold to name it.
constexpr double kLabelLeastShare = 0.5;
// A label's hanzi part read alone: the piece's first columns, this many
// tenths of its height wide (three hanzi and most of a fourth), and the
// hanzi of the label it must hold (all of a shorter label's) to be taken
// without reading the rest. The small Latin print after the hanzi costs
// more to read than the hanzi and never names the label on its own.
constexpr int kLabelPartTenths = 36;
// A label's first hanzi read alone (its width and a little of the next
// glyph's), and the part of a label of two hanzi.
constexpr int kLeadHanziTenths = 13;
constexpr int kTwoHanziPartTenths = 26;
constexpr int kSureLabelHanzi = 3;
// Hanzi a piece's first columns must show for its page to be taken as
// printing hanzi at all (see AreaShowsHanzi).
constexpr int kLeastProbeHanzi = 2;
constexpr uint16_t kOneHanzi = 0xBBD2;  // 一, lead byte low

// The label a text names best: the match, and how many of that label's
// hanzi the text holds.
struct LabelChoice {
  LabelMatch match;
  int common = 0;
  int size = 0;   // the label's hanzi
  int hanzi = 0;  // the text's
};

struct Piece {
  int left = 0, right = 0, first = 0, last = 0;  // rows as stored
  std::string text;                              // GBK
  std::vector<std::pair<uint16_t, int>> chars;   // code and left column
  std::vector<HanziCandidates> candidates;       // per char, GBK lead byte high
  std::vector<RegionBox> boxes;                  // per char, as read
  LabelMatch label;
  mutable bool stored = false;  // taken as some field's value
  std::string named;            // the code line's name its hanzi were spelled for
  bool named_surname = false;   // spelled as the surname (its pinyin may be the given names' too)
  bool digits_read = false;     // read as the personal number's digits
  // A label read only on ink other than the page's own: sharpened, or
  // its core.
  bool label_on_other_ink = false;
  // Its first columns as read for a label's hanzi when they held no sure
  // label (a label read whole as something else keeps what is left of it).
  std::string first_columns;
  // A birth or expiry right under its label that code line 2 gives
  // whole (see CenturyCertainCodeDate), its print not read: the field and
  // the date (kNone: a piece read as usual).
  PageField vouched_field = PageField::kNone;
  std::string vouched_date;
  int Height() const { return last - first + 1; }
};

// The piece's rows and columns as the region its glyphs are cut from again.
inline RegionBox RegionOf(const Piece& p) {
  return {.top = static_cast<int16_t>(p.first),
          .left = static_cast<int16_t>(p.left),
          .right = static_cast<int16_t>(p.right),
          .bottom = static_cast<int16_t>(p.last),
          .tag = 0};
}

inline bool IsAscii(uint16_t code) { return (code & 0xFF) <= 0x7F && (code >> 8) <= 0x7F; }

// The surname and given names of code line 1 as letters only.
struct CodeNames {
  std::string surname;
  std::string given;
};

// What spelling a name's hanzi by its pinyin takes: the page its glyphs
// are measured on, its ink as cut, the reader, and the code line's names.
struct NameSpeller {
  const uint8_t* page = nullptr;
  const PageLayout* layout = nullptr;
  RegionTextLines* read = nullptr;
  CodeNames names;
};

// page_label_matching.cpp
std::vector<uint16_t> Units(const char* text, bool keep_case);
LabelChoice BestLabel(const std::string& text);
// Whether the text holds every hanzi of a label naming `field`, in a run
// as printed (出生日期 whole, not 出生期).
bool HoldsWholeLabel(const std::string& text, PageField field);
// The hanzi of the longest label whose first hanzi (a unit of Units) is
// `hanzi`; 0 when none.
int LongestLabelLedBy(uint16_t hanzi);

// page_piece_reading.cpp
void Append(std::string& text, uint16_t code);
void BinariseFaintInk(PageLayout& layout, const PageTextArea& a, int contrast_share);
std::vector<FlagRun> LineRuns(const PageLayout& layout, const PageTextArea& area);
void CutLine(const PageLayout& layout, const PageTextArea& area, const FlagRun& line, std::vector<Piece>& pieces);
void ReadPiece(const uint8_t* page, int width, int height, RegionTextLines* lines, Piece& p);
// Ink a piece is read on besides the page's own, made from the page and
// the piece's box alone: its core at a share (see page_core_reread.cpp), or
// sharpened. A reading on it is kept as the page's own are.
inline constexpr int kSharpenedInk = 1000;  // else the core's share
inline constexpr int kPartedDigitsInk = 1001;  // a number's digits parted at their pitch
// The reading of `p` on the page's ink `ink` (kSharpenedInk or a core's
// share) kept already, put in `p`: false when there is none.
bool TakeKeptReading(const uint8_t* page, int width, int height, int ink, Piece& p);
// Reads `p` on `pixels`, the page's ink `ink`, and keeps the reading;
// callers look for a kept one first (TakeKeptReading), before they make
// the ink.
void ReadPieceOnInk(const uint8_t* page, int ink, const uint8_t* pixels, int width, int height, RegionTextLines* lines,
                    Piece& p);
// A page whose pieces' boxes are read again with their ink sharpened (a
// label or value blurred past the gaps between its strokes): a copy of the
// page made at the first box asked for, each box sharpened in it from the
// page (every other pixel as the page's).
class SharpenedInk {
 public:
  SharpenedInk(const uint8_t* page, int width, int height) : page_(page), width_(width), height_(height) {}
  // The copy with the piece's box sharpened; nullptr when it cannot be made.
  const uint8_t* Around(const Piece& p);

 private:
  const uint8_t* page_;
  int width_, height_;
  std::vector<uint8_t> copy_;
};
// Reads a piece's first columns alone and, when they surely hold a label's
// hanzi, keeps that reading as the piece's (read again on `sharpened`, when
// given, and then in its ink's core before it fails): true then.
bool ReadLabelPart(const uint8_t* page, int width, int height, RegionTextLines* lines, Piece& p,
                   SharpenedInk* sharpened = nullptr);
// The area's ink cut at the usual contrast by the hanzi probe and its
// pieces as cut (none read), kept for the labelled reading of the same
// page and area while the page's readings are kept; taking it moves it
// out (false when none is kept).
void KeepCut(const uint8_t* page, int width, int height, const PageTextArea& area, LabelPlane&& work,
             std::vector<Piece>&& pieces);
bool TakeKeptCut(const uint8_t* page, int width, int height, const PageTextArea& area, LabelPlane* work,
                 std::vector<Piece>* pieces);

// page_value_text.cpp
bool NamesProvince(const std::string& text);
bool NamesProvince(const Piece& p);
// True when the text begins with a province's hanzi ("天津瞅NJIN", its slash
// and first letters read as a hanzi; "天津酗脚", its pinyin read as hanzi).
bool BeginsWithProvince(const std::string& text);
// The one province whose name a place read short begins: its hanzi read
// the province's first ones but not all (陕/SHA of 陕西/SHAANXI, 河HEBE of
// 河北/HEBEI, its last hanzi lost with the slash), and its Latin letters,
// kLeastBegunPlaceLetters at least, the first ones of its pinyin; -1 when
// none or several are begun so. GBK text.
int ProvinceBegunByRead(const std::string& text);
int PrintedDateNumber(const std::string& text);
// True when the text's last word is a year of a printed date: four digits
// from 1900 to 2099 after a blank ("W 1987", a date read in part).
bool EndsInPrintedYear(const std::string& text);
std::string LettersOf(const std::string& text);
std::string LatinNamePart(const Piece& p);
CodeNames NamesOfCodeLine(const char* line1);
std::string CodeNameOfExactLatin(const std::string& latin, const CodeNames& names);
std::string NumberWithoutSlivers(const Piece& p);
// That number, and where it fails its check a digit short, the digit the
// reading lost put back where its boxes show it went (see
// NumberWithDigitLostAtItsBox) when code line 2 (`line2`) holds every
// check and vouches for the birth; "?" where several digits put back there
// hold and the vouched birth's mend (NumberMendedByBirth, the finishing's)
// would put one elsewhere.
std::string NumberWithDigitPutBack(const Piece& p, const char* line2);
// That number read with digits unread where the birth of code line 2
// (`line2`, holding every check) and the check character tell them (see
// NumberWithUnreadDigitSolved; one century alone solving it); empty when
// they do not.
std::string NumberSolvedByBirth(const Piece& p, const char* line2);

// page_core_reread.cpp
// True when a personal number as read and cleaned (`number`) stands as
// read: it holds its check, its region lies in a province of the mainland
// (a region misread may hold the check by chance: 3 read 8 and 5 read 6
// in 810116196108061118 of 310115196108061113), and where code line 2
// (`line2`, null when not known) holds every check, its birth digits are
// that line's birth. Else it is read again.
bool NumberStandsAsRead(const std::string& number, const char* line2);
// A value whose reading fails the checks of its field (a personal number's
// check, a printed date, a place whose hanzi and pinyin name one province)
// read again with only the darker core of its ink, then with its ink
// sharpened (SharpenedInk): the reading that passes them furthest, when
// further than the value as read; none otherwise, for
// every other field, and for the birth and the expiry when code line 2 is
// known (`line2`, null when not: code lines whose checks hold give those).
// A personal number the birth of that line mends passes further than one
// it does not.
std::optional<Piece> CoreReadingOfFailingValue(const uint8_t* page, int width, int height, RegionTextLines* lines,
                                               PageField field, const Piece& value, const char* line2);
// A piece read again with only the darker core of its ink, at each share
// of kCoreShares in turn: the first reading `taken` takes; none when none
// is taken or the ink cannot be made.
std::optional<Piece> FirstCoreReading(const uint8_t* page, int width, int height, RegionTextLines* lines,
                                      const Piece& p, bool (*taken)(const Piece&));
// A value the reader read as nothing read again with only the darker
// core of its ink: the first reading that gives any text (see kCoreShares);
// none when none does.
std::optional<Piece> CoreReadingOfUnreadValue(const uint8_t* page, int width, int height, RegionTextLines* lines,
                                             const Piece& value);
// A value naming no province as read whose reading in its ink's core
// does (its hanzi a province's name, or its pinyin within a letter of
// one's); none otherwise.
std::optional<Piece> CoreReadingNamingProvince(const uint8_t* page, int width, int height, RegionTextLines* lines,
                                              const Piece& value);

// page_value_storing.cpp
int SlotOf(PageField field);
const Piece* LabelAbove(const std::vector<Piece>& pieces, const Piece& value);
void StoreValue(TravelDocSlots* slots, PageField field, const Piece& value, const KnownCodeLines& known,
                const NameSpeller& speller);
bool HanziSpell(const Piece& p, const std::string& latin);
int StoreByContent(const std::vector<Piece>& pieces, bool* filled, TravelDocSlots* slots, const KnownCodeLines& known,
                   const NameSpeller& speller);

// page_place_leaning.cpp
// Which place a label's print names: 1 the birth's, -1 the issue's, 0
// neither or both; `units` its hanzi, `letters` its Latin letters.
int PrintLeaning(const std::vector<uint16_t>& units, const std::string& letters);
// The place a label naming both places alike (地点 alone, 出生 and 签发
// lost) names by the rest of its own print: its Latin "BIRTH" or "ISSUE"
// in part; kNone when that tells neither.
PageField PlaceOfLabelPrint(const Piece& label);
// Which place the text over a value names, read too poorly to be its
// label: 1 the birth's, -1 the issue's, 0 neither or both.
int PlaceLeaning(const std::vector<Piece>& pieces, const Piece& value);
// A value the provinces' matching takes for a place though it names none
// as read, and no name of the code line.
bool ReadsAsPlace(const Piece& p, const CodeNames& names);
// A value of hanzi alone sharing a single hanzi in its place with the
// province it is taken for: too little to stand for the place left.
bool OneHanziOfAPlaceAlone(const Piece& p);
// A value naming a province as read whose Latin part is not the code
// line's name.
bool NamesPlace(const Piece& p, const CodeNames& names);
// 1 for a place standing in the birth date's column (the earliest of two
// dates read at least), 0 otherwise.
int BirthDateColumnLeaning(const std::vector<std::pair<int, const Piece*>>& dates, const Piece& place);
// Which of two places standing in columns of their own is the birth's:
// 1 `place`, -1 `other`, 0 when they share a column. The birth's is the
// left one: where it is printed under the dates of birth and issue, the
// issue's place stands in a column to the right (by the expiry's); where
// both places share a column, birth above issue, this tells nothing.
// 青海/QINGHAI under the issue date and 黑龙江/HEILONGJIANG in the birth
// date's row, no label nor two dates read, were stored the other way
// round by their rows.
int LeftPlaceLeaning(const Piece& place, const Piece& other);

// page_name_hanzi_spelling.cpp
// The hanzi a surname of `hanzi_count` hanzi is spelled by first (GBK,
// two bytes each): the listed single surnames for one hanzi, with the
// hanzi of the compound surnames for more. A compound's first hanzi is no
// surname alone (长 of 长孙 for a printed 张, both ZHANG).
std::string SurnameHanzi(std::size_t hanzi_count);
std::string SpelledHanzi(PageField field, const Piece& p, std::size_t hanzi_count, const KnownCodeLines& known);
const std::string& CodeNameOfField(const CodeNames& names, PageField field);
bool WidenPlace(const NameSpeller& speller, Piece& p);
// The last column of a place's hanzi in its box: the box's own end, or for
// a box wide enough for more than a hanzi (kMergedHanziTenths of `glyph`,
// the hanzi boxed with the slash and pinyin after it) the palest column
// 0.7-1.2 glyph heights from its left.
int PlaceHanziBoxEnd(const PageLayout& layout, const Piece& p, const RegionBox& box, int glyph);
void RereadHanziPart(const uint8_t* page, int width, int height, RegionTextLines* lines, Piece& p,
                     const std::string& name);
std::size_t HanziPartEnd(const Piece& p);
int NameGlyphHeight(const Piece& p, std::size_t end);
bool HanziHalves(const RegionBox& left, const RegionBox& right, int glyph_height);
std::size_t NameHanziCount(const Piece& p);
void WidenName(const NameSpeller& speller, Piece& p, const std::string& name, bool surname,
               const std::vector<bool>& restored);
// `surname` when the name is the surname: a surname's hanzi are spelled
// among the surnames, which a given name of the same pinyin (佳 of 贾佳,
// both JIA) is not.
void SpellNameHanzi(const NameSpeller& speller, Piece& p, const std::string& name, bool surname);
// A name value read as more hanzi than its pinyin (`name`, the code
// line's) has syllables, its first ones boxed wide enough for two
// (RecutHanziBoxedWithTheirNeighbours) or those before its slash boxed in
// parts (RecutHanziBoxedInParts): its ink cut again into a hanzi per
// syllable and spelled so, taken when the hanzi its pinyin calls for
// spell it; false, `p` untouched, otherwise.
bool SpellRecutNameHanzi(const NameSpeller& speller, Piece& p, const std::string& name, bool surname);

// page_name_latin_tail.cpp
// A name value read as hanzi alone, or as hanzi and then Latin letters
// with no slash read, more hanzi than its pinyin (`name`, the code line's)
// has syllables, as its first hanzi, one per syllable (the rest its slash
// and pinyin read as hanzi, the letters after them): the last cut off where a
// hanzi ends when boxed with the slash, the part read again alone; false,
// `p` untouched, when the value is not so read.
bool CutOffLatinReadAsHanzi(const NameSpeller& speller, Piece& p, const std::string& name);
// A name value read as hanzi and then Latin letters, no slash read, as
// many hanzi as its pinyin (`name`, the code line's) has fewest syllables
// and the last boxed with the slash (欣/XIN read 尉XIN): that box cut where
// its hanzi ends and the hanzi part read again alone; false, `p`
// untouched, when the value is not so read or the part does not read as
// a hanzi per syllable.
bool CutSlashOffLastHanzi(const NameSpeller& speller, Piece& p, const std::string& name, bool surname);
// True when the value, hanzi alone, spells `name` by its candidates: a
// surname (`surname`) by a listed surname, single or compound.
bool HanziSpellName(const Piece& p, const std::string& name, bool surname);

// page_even_cuts.cpp
// The columns cutting `count` cells out of `span` columns from `origin`:
// the first at origin - 2, then each at the column of least ink of `p`'s
// rows within a quarter glyph of its even share, after the previous cut
// and no further than `limit`. Empty when a share cannot be cut; the
// caller adds the end.
std::vector<int> EvenShareCuts(const PageLayout& layout, const Piece& p, int origin, int span, int count, int glyph,
                               int limit);

// page_lost_hanzi.cpp
std::vector<bool> RestoreLostHanzi(Piece& p, const std::string& name, const PageLayout& layout);
std::vector<bool> RegroupNameHanzi(Piece& p, const std::string& name, const PageLayout& layout);

// page_lost_hanzi_part.cpp
// The code line's name (surname first) whose letters end a piece that
// reads no hanzi, one misread letter allowed in three; empty when none.
std::string CodeNameOfLatinOnly(const Piece& p, const CodeNames& names);
std::vector<bool> RecoverLostHanziPart(Piece& p, const std::string& name, const PageLayout& layout);
// A name value read as Latin letters alone and no slash, its letters not
// the pinyin's (`name`, the code line's) even with one misread: the hanzi
// part and the slash lost, boxed with the first letters (魏/WEI read ME,
// 颖/YING read MNG) or read as letters (蒋/JIANG read 8IG) or not read
// (翠/CUI read CU). The hanzi part ends at the palest column as far from
// the ink's start as the pinyin's hanzi reach, and is cut into a hanzi per
// syllable; the code line's letters follow. All places put back (none
// when the piece is not so read).
std::vector<bool> RecoverHanziBeforeMisreadLetters(Piece& p, const std::string& name, const PageLayout& layout);
// A name value under its name's label that read as nothing at all, even
// in its ink's core: heavy close print ran its hanzi, slash and pinyin
// into one blot the reader takes for no glyph (胡/HU, 史/SHI). Its ink is
// cut as RecoverHanziBeforeMisreadLetters cuts it, a hanzi per syllable of
// the pinyin (`name`, the code line's) and the code line's letters after
// them. All places put back (none when the piece read something).
std::vector<bool> CutUnreadNameFromInk(Piece& p, const std::string& name, const PageLayout& layout);
// A name value read as hanzi alone (no slash, no Latin letter) whose
// candidates do not spell its pinyin (`name`, the code line's; a surname,
// `surname`, by a listed surname), a box of its first hanzi wide enough
// for two: heavy or close print joined the name's hanzi, its slash and its
// pinyin, and the reader boxed two hanzi as one and the slash with the
// letters as another (丽泽/LIZE read 蹲衄, boxed 2.0 and 2.7 glyph heights
// wide), so that no glyph measured is a hanzi of the name. The value's
// ink is cut again as RecoverHanziBeforeMisreadLetters cuts it. All places
// put back (none when the piece is not so read).
std::vector<bool> RecutHanziBoxedWithTheirNeighbours(Piece& p, const std::string& name, bool surname,
                                                     const PageLayout& layout);
// A name value read with a hanzi fewer than its pinyin (`name`, the code
// line's) has syllables, then Latin letters and no slash, the last hanzi
// lost into the letters' boxes (红俊/HONGJUN read 红MONGLIUN, 俊 and the
// slash boxed as M) or into unread ink too wide for a lost hanzi alone
// (平英/PINGYING read 平PINGYING): the hanzi cut from the ink after the
// last one read at its palest column as far as a hanzi reaches, the code
// line's letters after it. The places put back (none when the piece is
// not so read).
std::vector<bool> RestoreHanziBoxedWithTheLatin(Piece& p, const std::string& name, const PageLayout& layout);
// A name value read as hanzi, a slash and Latin letters whose hanzi do not
// spell its pinyin (`name`, the code line's; a surname, `surname`, by a
// listed surname) and were boxed short, a stroke or a part of each alone
// (吴/WU read 一/WU, 浩/HAO read ≈生/HAO), the tallest less than 0.6 of the
// height the ink before the slash stands: that ink, when as wide as the
// pinyin's hanzi, cut into a hanzi per syllable at its palest columns near
// their even shares. All places put back (none when the piece is not so
// read).
std::vector<bool> RecutHanziBoxedShort(Piece& p, const std::string& name, bool surname, const PageLayout& layout);
// A name value read as hanzi, a slash and Latin letters whose hanzi do not
// spell its pinyin (`name`, the code line's; a surname, `surname`, by a
// listed surname), one of them read as a mark: the reader boxed a part of
// a hanzi alone and left the rest unboxed (何/HE read ‘/“, its 亻 boxed
// and its 可 not; 刚/GANG read ●/QANG, a dot of its 刂), so that no glyph
// measured is the hanzi. The ink before the slash, when as wide as the
// pinyin's hanzi, is cut as RecutHanziBoxedShort cuts it. All places put
// back (none when the piece is not so read).
std::vector<bool> RecutHanziReadAsMarks(Piece& p, const std::string& name, bool surname, const PageLayout& layout);
// A name value read as hanzi, a slash and Latin letters with more hanzi
// before the slash than its pinyin (`name`, the code line's) has
// syllables, which do not spell it (a surname, `surname`, by a listed
// surname): the reader boxed the parts of a hanzi apart (鹏佳/PENGJIA read
// 艨豺圭, 鹏's 朋 and 鸟 each a box; 伟/WEI read ‘膏重) or cut two hanzi
// into three (新雪/XINXUE read 秽径琴), so that no glyph measured is a
// hanzi of the name. The ink before the slash, when as wide as the
// pinyin's hanzi, is cut as RecutHanziBoxedShort cuts it. All places put
// back (none when the piece is not so read).
std::vector<bool> RecutHanziBoxedInParts(Piece& p, const std::string& name, bool surname, const PageLayout& layout);
// A name value read as hanzi and marks alone, no slash nor Latin letter,
// more of them than its pinyin (`name`, the code line's) has syllables,
// that do not spell it (a surname, `surname`, by a listed surname): its
// hanzi read in parts and its slash and pinyin as marks (浩/HAO read
// 暑告“▲, 浩's 氵 boxed alone). The value's ink is cut again as
// RecoverHanziBeforeMisreadLetters cuts it. All places put back (none
// when the piece is not so read).
std::vector<bool> RecutNameReadAsHanziAndMarks(Piece& p, const std::string& name, bool surname,
                                               const PageLayout& layout);
// A name value read with fewer hanzi than its pinyin (`name`, the code
// line's) has syllables, at least one of them read, the others lost
// however the reader took their ink: left unboxed before the slash
// (艳平刚/YANPINGGANG read 盐/YGG, 平刚 unread), boxed with a neighbour
// (鑫洋珍 read 露/XI..., 露 boxed 1.3 glyph heights wide), or read as marks
// or letters (荣春凤 read 荣8 ONGC G). Such a name is wrong whatever hanzi
// the ones read are, so the value's ink is cut again as
// RecoverHanziBeforeMisreadLetters cuts it, the hanzi part ending before
// the slash when one was read after the hanzi. All places put back (none
// when the piece is not so read).
std::vector<bool> RecutHanziPartReadShort(Piece& p, const std::string& name, const PageLayout& layout);

// page_place_glyphs.cpp
// A province's hanzi are this many tenths of a glyph height wide at least
// and at most each, their gaps included.
constexpr int kLeastCellTenths = 6, kMostCellTenths = 14;
// The province a place's glyphs are taken for lies nearer them than every
// other by a quarter at least (its hanzi's mean distance in fifths of the
// next's), and no further than this mean.
constexpr int32_t kNearerFifths = 4;
constexpr int32_t kFarthestPlaceMean = 900;
// A place the provinces' matching would not take for any province as read
// is left to its glyphs sooner: its nearest province a tenth nearer than
// every other (in tenths of the next's mean), or the one of those about as
// near that the Latin letters read lie nearest.
constexpr int32_t kNearerTenths = 9;
// The `k`th hanzi of a GBK name, lead byte high.
uint16_t HanziCodeAt(std::string_view chinese, std::size_t k);
// The distance of a glyph to the nearest hanzi class of the `k`th hanzi
// of a GBK name; -1 when no class has that hanzi.
int32_t NearestHanziClassDistance(const GlyphVariants& glyph, std::string_view chinese, std::size_t k);
// The ink from `c0` to `c1` cut into `count` cells at the palest column
// within a quarter glyph of each even share; empty when it cannot be.
std::vector<RegionBox> CutPlaceCells(const PageLayout& layout, const Piece& p, int c0, int c1, int top, int bottom,
                                     int count);
// The provinces whose mean distances (-1: not measured) are the least and
// the next least, -1 where there are fewer.
struct NearestProvinces {
  int best = -1;
  int second = -1;
};
NearestProvinces NearestTwoProvinces(const std::vector<int32_t>& means);
// A piece's ink from its first to its last inked column, and its inked
// rows; false when it holds none or too few rows for a glyph.
bool PlaceWholeInk(const PageLayout& layout, const Piece& p, int* c0, int* c1, int* top, int* bottom);
// The capital letters a reading holds, in order.
std::string CapitalsRead(const Piece& p);
// The province whose hanzi lie clearly nearest the glyphs of a place read
// as none, -1 when none does. With `unmatched` (the provinces' matching
// takes the place as read for none either) a nearer margin will do, and
// where none lies so near, a place read as joined ink whose hanzi part
// read alone begins one province's name is that province.
int ProvinceOfPlaceGlyphs(const NameSpeller& speller, const Piece& p, bool unmatched);

// page_place_own_cuts.cpp
// Widths of the capitals in thousandths of the hanzi's width (a hanzi
// fills its em), 0 for what is no capital; the slash stands kSlashMillis
// wide. The pinyin after a place's hanzi is as wide as its letters, so
// where its hanzi end, and where each letter stands, follows from its
// ink's width.
int CapitalMillis(char letter);
constexpr int kSlashMillis = 300;
// A place read as none, its glyphs cut without a province in mind near
// none: each province's hanzi cut where they would end in the place's
// whole ink had it printed that province, and measured. Heavy print runs
// a place's hanzi, slash and pinyin together (江西/JIANGXI read as
// nothing), and the palest column between them lies among the letters.
// The province whose hanzi lie clearly nearest, unless the letters read
// after them hold another's pinyin rather; -1 when none does.
int ProvinceOfOwnHanziCuts(const NameSpeller& speller, const Piece& p);

// page_place_pinyin_tail.cpp
// A place read with no slash whose Latin letters at its end (three at
// least, blanks and letters run into one wide box among them) end the
// pinyin of a province whose hanzi, slash and first letters would reach
// about as far as the ink before them: heavy serif print reads the rest
// of the place as hanzi or marks (黑龙江/HEILONGJIANG read 聚摊功鸯鹏NGWG,
// its JIAN one wide W). The province when one alone fits clearly best,
// -1 otherwise.
int ProvinceOfPinyinTail(const Piece& p);

// page_place_pinyin_alone.cpp
// A place whose hanzi give `province` (an index of the province list) but
// whose pinyin was not read, boxed with its last hanzi (湖北/HUBEI read
// 濑卿, its candidates giving 湖南): the pinyin after those hanzi tells it
// among the provinces sharing a hanzi with it in its place (湖北 and 湖南,
// 河北 and 河南), its letters read one at a time where each province's
// would stand (see LettersReadInPlace). `province` when they do not tell.
// `hanzi_widened`: its hanzi were chosen among candidates widened by the
// provinces (WidenPlace), not read as such, and tell it less.
int ProvinceOfPinyinAfterHanzi(const NameSpeller& speller, const Piece& p, int province, bool hanzi_widened);
// Of `provinces` (indices of the province list), the one whose pinyin's
// letters read in place in the place's whole ink miss fewest, by
// kLeastMissMargin fewer than every other's; -1 when none does. When
// `glyphs_nearest` (one of them, or -1) misses fewer than every other,
// however few fewer, it is that one: its glyphs and its letters agree.
int ProvinceOfPinyinInPlace(const NameSpeller& speller, const Piece& p, const std::vector<int>& provinces,
                            int glyphs_nearest = -1);

// page_place_slash_box.cpp
// A place read with no slash whose hanzi box, before other hanzi, is
// wider than two hanzi (福建/FUJIAN read 御州, 御 boxed 3.1 glyph heights
// wide with 福建 and the slash, FUJIAN read 州): the hanzi read after that
// box are its pinyin print and no vote for its hanzi, and are dropped
// (letters read after them kept). False, the piece left, when not so read.
bool DropPinyinReadAsHanziAfterSlashBox(Piece& p);

// page_value_storing.cpp
// Stores `province` (an index of the province list) as the place `field`
// read from `p`: its hanzi and its pinyin.
void StorePlaceProvince(TravelDocSlots* slots, PageField field, int province, const Piece& p);
// Stores a date the code line gives (Piece::vouched_date) in the piece's
// box.
void StoreVouchedDate(TravelDocSlots* slots, const Piece& p);

}  // namespace mirrit::travel::labelled
