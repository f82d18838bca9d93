// The number line printed in a smaller type than the card's own: its 18
// digits stand apart, each its own component, but at a pitch of about 21-28
// columns the line is narrower than the number-line test of the layout
// allows (501 columns or more), and its digits may stand lower than that
// test's 29 rows (26 rows over 421 columns on a front drawn by another
// generator). With no other line taken for the number, the layout fell to
// the central window and the front read nothing at all.
//
// Such a group is recognised only when no other test finds the number line:
// 18 members, 380-500 columns wide and 21-54 rows high, every member at
// least four fifths of the line's height (digits all stand as high as the
// line) and no wider than 1.1 pitches (the line's width over 18), their
// centres evenly spaced (each step within 0.6-1.4 of the mean step). A line
// of hanzi broken into pieces has pieces of uneven height and spacing; a
// date line of wide gaps has uneven steps.
#pragma once

#include <vector>

#include "recognition/idcard/document/newcard/line_grouping.h"
#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {

inline constexpr int32_t kSmallTypeLineMinWidth = 380;
inline constexpr int32_t kSmallTypeLineMaxWidth = 500;

// Whether `g` (member indexes into `components`) is a number line of 18
// separate digits printed in a smaller type.
bool IsSmallTypeNumberLine(const LineGroup& g, const std::vector<InkComponent>& components);

}  // namespace mirrit::idcard
