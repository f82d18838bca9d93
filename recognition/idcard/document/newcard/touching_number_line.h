// The number line printed with touching digits. At a pitch below the card's
// own the 18 digits run together into fewer, wider components and the line
// is narrower than the number-line test of the layout allows (501 columns
// or more); at the card's own pitch spread ink joins neighbours as well and
// leaves fewer components than that test counts (13-14 over 519-545
// columns on varied independently drawn fronts). Either way the layout
// would find no number line and fail the card.
//
// Such a group is recognised only when no group passes the ordinary test:
// it has the number line's height (29-54 rows), a width of 380-699 columns
// (18 characters at a pitch of about 21-39), at least one component that
// holds two digits or more, and 15-20 characters when every component is
// counted as the digits it holds at the line's pitch (its width over 18);
// wider than 500 columns, the components holding one digit are no wider
// than 1.1 pitches (their median).
#pragma once

#include <vector>

#include "recognition/idcard/document/newcard/line_grouping.h"
#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {

inline constexpr int32_t kTouchingLineMinWidth = 380;
inline constexpr int32_t kTouchingLineNarrowMaxWidth = 500;
inline constexpr int32_t kTouchingLineMaxWidth = 699;
// The widest a line's lone digits stand (their median), in pitches.
inline constexpr double kLoneDigitWidthOverPitch = 1.1;

// The characters a component `width` columns wide holds at `pitch`: at
// least one, else its width over the pitch rounded to the nearest.
int DigitsAtPitch(int32_t width, double pitch);

// Whether `g` (member indexes into `components`) is a number line printed
// with touching digits.
bool IsTouchingNumberLine(const LineGroup& g, const std::vector<InkComponent>& components);

// Whether `g` has the number line's height and holds touching digits, 15-20
// when its components are counted at its pitch, its lone characters no
// wider than 1.1 pitches when it is wider than 500 columns; its width is not
// tested otherwise.
bool HoldsEighteenAtPitch(const LineGroup& g, const std::vector<InkComponent>& components);

}  // namespace mirrit::idcard
