// Lets narrow or confidently read cells pass and offers the others to the
// wide-cell members in order.
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/wide_cells.h"

namespace mirrit::travel {

// Order matters: the first member that returns nonzero ends the search, and SplitAtTypicalWidth
// relies on pieces and cuts that earlier members left in the work area.
const WideCellMember kWideCellMembers[kWideCellMemberCount] = {
    {.name = "DecideWideCellFromPieces", .run = DecideWideCellFromPieces},
    {.name = "SplitAtTopGapPieces", .run = SplitAtTopGapPieces},
    {.name = "SplitAtBottomGapPieces", .run = SplitAtBottomGapPieces},
    {.name = "SplitWideCellAtInnerGapPeak", .run = SplitWideCellAtInnerGapPeak},
    {.name = "SplitAtMiddleColumn", .run = SplitAtMiddleColumn},
    {.name = "SplitAtDeepestTopGap", .run = SplitAtDeepestTopGap},
    {.name = "SplitAtDeepestBottomGap", .run = SplitAtDeepestBottomGap},
    {.name = "SplitAtVerticalGapPeak", .run = SplitAtVerticalGapPeak},
    {.name = "SplitAtTypicalWidth", .run = SplitAtTypicalWidth},
    {.name = "SplitAtTopGapJump", .run = SplitAtTopGapJump},
    {.name = "SplitAtFirstTopGapPeak", .run = SplitAtFirstTopGapPeak},
    {.name = "SplitAtTopEdgeRise", .run = SplitAtTopEdgeRise},
    {.name = "SplitAtBottomGapJump", .run = SplitAtBottomGapJump},
};

int DispatchWideCellRules(LineContext& ctx, int ch) {
  const CharCell& c = CurrentCell(ctx);
  const LineResult& r = *ctx.result;
  const int w = c.width, s = r.current.score[0], tw = r.typical_width;
  // Lets a read cell pass even at four typical widths if its score is good, or fair and the cell
  // is under 35 columns.
  if (ch != 0 && w >= 4 * tw && tw > 5 && (s < 40 || (w < 35 && s < 80))) return 0;
  if (w <= 4 && c.height <= 6) return 0;
  // An 'H' scoring 55 passes at width 30 but is offered to the members at width 36, where only a
  // score under 40 would spare it.
  if (ch != 0 && (s <= 60 || ch == 'Q' || w < 13) && (w < 35 || s < 40)) return 0;
  if ((ch == '2' || ch == 'M' || ch == 'S') && s <= 65 && w < 25) return 0;
  if (ch == 'R' && ((s < 65 && w < 20) || s < 50)) return 0;
  if (ch == 'A' && s < 70 && c.top - r.band_top <= 2) return 0;
  const int last_ch = LastChar(ctx);
  // last_ch can be fetched once, since a member that takes the cell ends the loop.
  for (const WideCellMember& member : kWideCellMembers) {
    if (member.run(ctx, ch, last_ch) != 0) return 1;
  }
  return 0;
}

}  // namespace mirrit::travel
