// A branch's office (CITY市公安局DISTRICT分局) read with its district's end
// lost or a character of a long district misread, put right by the
// districts the office's listing holds for the city.
#pragma once

#include <optional>
#include <string>

namespace mirrit::idcard {

// The branch office (GBK) a read authority names whose end was lost: a
// development zone's branch printed wide runs past the card's edge or the
// scan's (唐山市公安局唐山高新技术产业开发分局 read to 开发, or to 开发分
// and pieces of 局). When the text, less pieces and a lone 分 at its end,
// reads CITY市公安局DISTRICT with a district of four characters or more
// listed for that city, the office is CITY市公安局DISTRICT分局. A text
// not ending in 局 whose district is the one listed district of the city
// it spells but for its last character (read as another hanzi, or lost)
// names that district's branch, unless the district read without that
// character is listed itself. With `at_edge` (the line runs up to the
// right end of the window it was read in, so the edge cut it) the text may
// also have lost more: the one listed district of the city it begins, with
// or without its last hanzi (a piece of the character the edge cut), or
// the listed district it holds whole before one last hanzi (分局 squeezed
// into one cell), names the branch. Else empty.
std::optional<std::string> CutBranchOffice(const std::string& text, bool at_edge = false);

// The branch office (GBK) a read authority names whose long district,
// kMinNearDistrict characters or more, was read whole but for one hanzi
// read as another (盐城经济技术开发 read 盐城经济技术开友, 长春净月… read
// 长存净月…): CITY市公安局DISTRICT, with 分局 after it or lost, names the
// branch of the one listed district of that city the text spells but for
// that character. Empty when the district read is listed, or none or two
// listed districts lie so near.
std::optional<std::string> NearBranchOffice(const std::string& text);

}  // namespace mirrit::idcard
