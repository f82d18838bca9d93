// Grouping the ink components of one height class into text lines, for
// both sides of the newer card.
//
// Every group is seeded by the first component (in slot order) not yet in a
// group; components then join it while one does: a pass over the components
// in slot order is repeated until nothing joins, so a component that only
// reaches the group through a later one is not lost (a single pass misses
// members whose slot comes before the neighbour that brings them in reach).
#pragma once

#include <array>
#include <vector>

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {

inline constexpr int kMaxGroupMembers = 20;
inline constexpr int kMaxFrontGroups = 50;
inline constexpr int kMaxSideTestGroups = 10;

struct LineGroup {
  int count = 0;  // members
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
  std::array<int, kMaxGroupMembers> members{};  // component indexes

  int32_t Width() const { return right - left; }  // as the layout tests measure it
  int32_t Height() const { return bottom - top + 1; }
};

// Whether component `c` may join `group` as it stands.
using JoinTest = bool (*)(const LineGroup& group, const InkComponent& c);

// Builds at most `max_groups` groups of at most kMaxGroupMembers members.
std::vector<LineGroup> BuildLineGroups(const std::vector<InkComponent>& components, int max_groups, JoinTest join);

// The front's grouping (horizontal gap below 50, vertical overlap above
// four sixths of both heights), with the number-line absorption: unless a
// group already looks like the number line (15-20 members, 29-43 high,
// 501-549 wide), the first group of 5-15 members, left at 200 or more,
// 28-45 high, that has a group to its right on its band with which it makes
// at most 18 members and 500-550 columns, absorbs that group.
std::vector<LineGroup> GroupIntoLines(const std::vector<InkComponent>& components, int max_groups);

// The back's grouping: horizontal gap from 40 to 120 and the same vertical
// overlap (the widely spaced title).
std::vector<LineGroup> GroupBackTitle(const std::vector<InkComponent>& components, int max_groups);

// Components whose height (bottom - top + 1) lies in low..high.
std::vector<InkComponent> ComponentsOfHeight(const std::vector<InkComponent>& components, int32_t low, int32_t high);

}  // namespace mirrit::idcard
