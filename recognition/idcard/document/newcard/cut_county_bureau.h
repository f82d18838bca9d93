// A county's bureau (COUNTY公安局) whose words the card's edge, or the
// scan's, cut off: the longest autonomous counties' names
// (双江拉祜族佤族布朗族傣族自治县) fill the line up to the edge, and their
// 公安局 is lost past it or cut into pieces read as digits.
#pragma once

#include <optional>
#include <string>

namespace mirrit::idcard {

// The county bureau (GBK) a read authority names when the line runs up to
// the edge (`at_edge`, BureauAtEdge) and its text, less the pieces at its
// end, reads a listed county whole, with no 公安 after it:
// COUNTY公安局; so does a text of six characters and more that reads, as
// it stands or less its last hanzi (a part of the cut character read as
// another), the one listed county it lacks only the unit word of. Else
// empty.
std::optional<std::string> CutCountyBureau(const std::string& text, bool at_edge);

}  // namespace mirrit::idcard
