// The newer card's back: the side test on its large title, the two lines
// below the title, and the issuing authority and validity read from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "recognition/idcard/document/idcard_slots.h"
#include "recognition/idcard/document/newcard/authority_pieces.h"
#include "recognition/idcard/document/newcard/back_validity.h"
#include "recognition/idcard/document/newcard/line_grouping.h"
#include "recognition/idcard/document/newcard/new_line_reading.h"
#include "recognition/idcard/postprocess/glyph_likeness.h"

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

// Whether the bureau's box (of a back `width` columns wide whose title is
// `title`) runs up to the right end of the widest window its line is read
// in: the card's edge, or the scan's, cut the line there.
bool BureauAtEdge(int32_t width, const LineGroup& title, const PixelWindow& bureau);

// The issuing authority as the card prints it, from its GBK text: a public
// security bureau, "...市公安局" or "...县公安局" and perhaps "...分局"
// after it. Before 公安 a look-alike of 市 (心, 巾, 童) is 市; after it
// stands 局, read as another hanzi or cut into digits and pieces; up to
// three characters after the last 分 are what is left of its 局. A text
// with no 公安 and no 局 whose last hanzi is 公 (pieces after it) was cut
// by the card's edge there: its end is 公安局.
void RestoreAuthorityWords(std::string* text);

// The city before the authority's 市 and 公安, two to four cells from its
// start, put right from the cells' candidates when they do not read a
// listed city or municipality: the listed name each of whose characters
// the cells read or hold among their first five candidates, the earliest
// in sum (none on a tie). A city the loaded place list names stands as
// read (达州 and 台州, absent from the built-in tables, were read 达川 and
// 合川 from their candidates).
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
// and the words (RestoreAuthorityWords) put right. `likeness` weighs the
// cells' glyphs against the places' characters (the model's by default).
// With `at_edge` (BureauAtEdge) a branch cut short by the edge is
// completed more readily (CutBranchOffice), and a listed county read whole
// before the edge is its bureau (CutCountyBureau); a long district read but for
// one character names its listed one (NearBranchOffice). With `read`, where the cells
// as read name no listed office, the place before 公安 with its pieces
// (digits, letters, narrow hanzi) joined and read again (JoinPlacePieces),
// or with digits or letters left or hanzi cells overlapping
// (HanziCellsOverlap) the line read again at its pitch
// (ReadLineAtPitch), gives the office when that one is listed
// (NamesListedOffice).
std::string AuthorityText(NewLineRecord& record, const GlyphLikeness* likeness = &ModelGlyphLikeness(),
                          bool at_edge = false, const JoinedCellReader* read = nullptr);

// The authority of the back's line `record`, read from `box` of the
// upright back (W x H): AuthorityText (with `at_edge` and `read`), and
// where that names no listed office (NamesListedOffice), the box read again
// keeping pale and faint hairlines (RereadAuthorityKeepingHairlines with
// kKeepFaintHairlines) where that reading names one (a serif 丰 whose thin
// bars' left halves the plain binarisation dropped, read 声; 三 whose
// blurred bars it dropped whole, 三河 read 封可).
std::string BackAuthority(const uint8_t* pixels, int32_t width, int32_t height, const PixelWindow& box,
                          NewLineRecord& record, bool at_edge, const JoinedCellReader* read = nullptr);

}  // namespace mirrit::idcard
