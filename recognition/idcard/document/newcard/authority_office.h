// The issuing authority of a back read as the office it names. A back is
// issued by a real public security bureau: a city's (CITY市公安局), or the
// branch of one of its districts (CITY市公安局DISTRICT分局). Heavy print
// loses characters of the places to look-alikes (福田 read 孺围, 成都 read
// 成鄱), to pieces (海口市 read 海1川2) or to a half of their ink (兰 read
// 主); the words around them are read well. So the places are checked
// against the listed cities and the districts of each city: a district
// read belongs to its own city, and the cells of each place, laid out at
// the line's character pitch, must spell the office.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "recognition/idcard/document/newcard/new_line_reading.h"
#include "recognition/idcard/postprocess/place_reading.h"

namespace mirrit::idcard {

// The office (GBK) the authority's cells spell when they do not spell one
// as read: among the listed cities (with their districts when a branch is
// printed), the one that costs least, where a character costs nothing as
// read, its rank among the cell's first five candidates, and more as a
// guess (a place whose cells are pieces, a half or no candidate of it; a
// guess on a whole cell whose glyph `likeness` finds as near the place's
// character as the one read also counts as read; pieces each read as a 1
// where the character is one of a vertical and bars, 上 土 士 工 王 丰, cost
// as its second candidate). At
// most one character of the places is guessed, against at least two read
// (where no office qualifies so, a place of two characters, one read as
// itself, the other guessed at one narrow hanzi cell), and no other office
// costs as little (of two
// that do, one whose guesses' glyphs lie nearer by kClearlyNearerPercent
// or more is taken, else the one alone whose guesses' glyphs lie nearer
// the office's characters than the characters read). Empty when the cells read a listed
// office, hold no 公安 with a city of two to four characters and 市 before
// it, or no office qualifies.
std::optional<std::string> AuthorityOffice(const NewLineRecord& record, const GlyphLikeness* likeness = nullptr);

// The listed office (GBK) the authority's cells spell with one cell read as
// one of its next candidates (among the first five) instead, where the
// cells as read spell another listed office and that cell's glyph lies
// nearer the candidate than the character read (`likeness`); empty where
// no cell or two alternatives do so, or the cells hold anything but hanzi.
std::optional<std::string> NearerListedOffice(const NewLineRecord& record, const GlyphLikeness* likeness);

// Whether `text` (GBK) names a listed office as it stands: CITY市公安局 of
// a listed city, CITY市公安局DISTRICT分局 of a district listed for that
// city, or COUNTY公安局 of a listed county.
bool NamesListedOffice(const std::string& text);

// The listed county (GBK) whose name is `start` and one character more,
// its unit word (县, 旗); empty when none or two are.
std::optional<std::string> CountyOneCharacterOn(const std::string& start);

// Whether the loaded place list names `city` (GBK, without its 市) among
// its cities; false when no list is loaded.
bool InPlaceList(const std::string& city);

// The districts the office's listing holds for `city` (GBK, without its
// 市), each in the forms a branch prints it; null when the city is not
// listed.
const std::vector<std::string>* ListedDistricts(const std::string& city);

}  // namespace mirrit::idcard
