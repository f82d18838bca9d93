// The newer card's back: the side test on its large title, the two lines
// below the title, and the issuing authority and validity read from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "recognition/idcard/document/idcard_slots.h"
#include "recognition/idcard/document/newcard/line_grouping.h"
#include "recognition/idcard/document/newcard/new_line_reading.h"

namespace mirrit::idcard {

// The first title group among the first `max_groups` groups of the
// title-height components (71-94 rows) of the image: 4-6 members, 81-94
// rows high, 401-649 columns wide.
std::optional<LineGroup> FindBackTitle(const uint8_t* pixels, int32_t width, int32_t height, int max_groups);

// The side test: when the image shows the back, turns it upright in place
// (by a half turn when its value lines stand above the title, straightened
// about the centre when it is tilted too far for its title to group) and
// answers the title's group in the upright image; nothing otherwise.
std::optional<LineGroup> UprightBackTitle(uint8_t* pixels, int32_t width, int32_t height);

// 1 when UprightBackTitle finds the back, else 0.
int IsBackSide(uint8_t* pixels, int32_t width, int32_t height);

// Finds the authority and validity lines of an upright back into
// boxes[0] and boxes[1]: 2, or 0 when not found. Smooths the image; with a
// `save_back_path` saves it there at 8 bits.
int BackLayout(uint8_t* pixels, int32_t width, int32_t height, PixelWindow* boxes, const char* save_back_path);

// BackLayout below the title the side test found. Without a
// `save_back_path` only the window of the two lines is smoothed.
int BackLayoutBelow(uint8_t* pixels, int32_t width, int32_t height, const LineGroup& title, PixelWindow* boxes,
                    const char* save_back_path);

// The issuing authority as the card prints it, from its GBK text: a public
// security bureau, "...市公安局" or "...县公安局" and perhaps "...分局"
// after it. Before 公安 a look-alike of 市 (心, 巾, 童) is 市; after it
// stands 局, read as another hanzi or cut into digits and pieces; up to
// three characters after the last 分 are what is left of its 局.
void RestoreAuthorityWords(std::string* text);

// The city before the authority's 市 and 公安, two to four cells from its
// start, put right from the cells' candidates when they do not read a
// listed city or municipality: the listed name each of whose characters
// the cells read or hold among their first five candidates, the earliest
// in sum (none on a tie).
void RestoreAuthorityCity(NewLineRecord& record);

// The words 公安 between the city's 市 (or a look-alike of it) and 局, two
// to four cells from the line's start, when their two hanzi cells read
// other hanzi and hold 公 or 安 among their candidates: heavy serif print
// reads them as look-alikes (公安 read 么凌, 公 the sixth candidate of
// 么), and nothing else stands between 市 and 局 on a back's authority.
void RestoreBureauWords(NewLineRecord& record);

// The issuing authority's text (GBK) from its read line, its 公安 put
// right first (RestoreBureauWords): the office its places spell
// (AuthorityOffice), else its cells with the city (RestoreAuthorityCity)
// and the words (RestoreAuthorityWords) put right.
std::string AuthorityText(NewLineRecord& record);

// The validity line's cells read as a hanzi of one vertical and bars (王
// 工 上 土 士 卫 玉) and as narrow as a digit: a "1".
void ValidityNarrowOnes(NewLineRecord& record);

// The validity line's cells before 长期 read as a hanzi but as narrow as a
// digit, a digit among their next two candidates, read as that digit.
void ValidityDigitCandidates(NewLineRecord& record);

// A reading of the validity line: both dates given, their span one a card
// runs (5, 10 or 20 whole years, the month and day kept, or 长期), and the
// line's cells that stand for no digit (CellsOfNoDigit).
struct ValidityReading {
  bool whole = false;
  bool card_span = false;
  int unread_cells = 0;
};

// The reading of the validity slots of `slots`.
ValidityReading ValidityReadingOf(const IdCardSlots& slots, int unread_cells);

// Whether the second reading of the validity line, its dots and dash cut
// off the digits, replaces the first: when it gives both dates, unless it
// breaks the span the first keeps, and when the first left a date open or
// the second reads fewer cells as no digit (none, or fewer than the
// first). A cell that stands for no digit is a guess of the dates: on the
// renderer's backs of seeds 1-1000 a first reading of four such cells
// ("2021.07." read 202丘0孔) paired a month 10 in both dates that the
// second, with one, read 07; the second reading's one misread digit (a
// start 2013 beside an end 2021) was kept out by the span.
bool RereadTaken(const ValidityReading& first, const ValidityReading& again);

// Slots 5 and 6 from the validity line's cell text.
void FillValiditySlots(const char* cells, IdCardSlots* slots);

}  // namespace mirrit::idcard
