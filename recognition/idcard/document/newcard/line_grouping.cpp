/*
 * Grows text lines out of ink components by comparing bounding boxes. BuildLineGroups opens a
 * group with a seed and widens its box with every component the join test accepts; front and back
 * share it and differ in the test they pass. Members are indexes into the vector handed in, so
 * after ComponentsOfHeight they refer to the filtered vector, not the full one. The front then
 * makes one further pass that may merge two groups into the number line.
 */
#include "recognition/idcard/document/newcard/line_grouping.h"

#include <algorithm>

namespace mirrit::idcard {
namespace {

// Works for a component on either side of the group; the result is negative when their column
// ranges overlap. A group ending at column 100 and a component starting at 130 give 30.
int32_t HorizontalGap(const LineGroup& g, const InkComponent& c) {
  return std::max(g.left, c.left) - std::min(g.right, c.right);
}

// The vertical overlap exceeds four sixths of both heights.
bool OverlapsFourSixths(int32_t top_a, int32_t bottom_a, int32_t top_b, int32_t bottom_b) {
  // Zero or negative for bands that do not meet, so they fail both tests. With heights 30 and 40,
  // an overlap of 27 rows passes (162 > 160) and 26 fails (156).
  const int32_t overlap = std::min(bottom_a, bottom_b) - std::max(top_a, top_b) + 1;
  return 6 * overlap > 4 * (bottom_a - top_a + 1) && 6 * overlap > 4 * (bottom_b - top_b + 1);
}

bool FrontJoin(const LineGroup& g, const InkComponent& c) {
  return HorizontalGap(g, c) < 50 && OverlapsFourSixths(g.top, g.bottom, c.top, c.bottom);
}

// The back's title characters stand about 53 columns apart on the cards
// the engine was tuned on, and 46-56 apart where the title is printed with
// tighter tracking (measured on independently drawn backs): 40 keeps the
// title whole and still takes no neighbour of another line, whose
// characters are lower than a title's.
constexpr int32_t kMinTitleGap = 40;
constexpr int32_t kMaxTitleGap = 120;

// The gap is taken to the group's outer box, so a component lying between two members gives a
// negative gap and stays out, whereas FrontJoin would take it.
bool BackJoin(const LineGroup& g, const InkComponent& c) {
  const int32_t gap = HorizontalGap(g, c);
  return gap >= kMinTitleGap && gap <= kMaxTitleGap && OverlapsFourSixths(g.top, g.bottom, c.top, c.bottom);
}

void Add(LineGroup& g, const InkComponent& c, int index) {
  // The first member must set the box outright: taking the minimum with the default zeros would
  // pin left and top to 0.
  if (g.count == 0) {
    g.left = c.left;
    g.right = c.right;
    g.top = c.top;
    g.bottom = c.bottom;
  } else {
    g.left = std::min(g.left, c.left);
    g.right = std::max(g.right, c.right);
    g.top = std::min(g.top, c.top);
    g.bottom = std::max(g.bottom, c.bottom);
  }
  // Needs count below kMaxGroupMembers on entry; BuildLineGroups checks this before each call.
  g.members[static_cast<std::size_t>(g.count++)] = index;
}

bool LooksLikeNumberLine(const LineGroup& g) {
  return g.count >= 15 && g.count <= 20 && g.Height() >= 29 && g.Height() <= 43 && g.Width() >= 501 && g.Width() <= 549;
}

bool MayAbsorb(const LineGroup& g) {
  return g.count >= 5 && g.count <= 15 && g.left >= 200 && g.Height() >= 28 && g.Height() <= 45;
}

// The number line printed in two groups (a wide gap after a digit): the
// left part takes the right one in.
void AbsorbNumberLinePart(std::vector<LineGroup>& groups) {
  if (std::any_of(groups.begin(), groups.end(), LooksLikeNumberLine)) return;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    LineGroup& g = groups[i];
    if (!MayAbsorb(g)) continue;
    for (std::size_t j = 0; j < groups.size(); ++j) {
      const LineGroup& h = groups[j];
      // The cap of 18 also keeps the joint members within the array's 20 places.
      if (j == i || h.left <= g.right || g.count + h.count > 18) continue;
      if (!OverlapsFourSixths(g.top, g.bottom, h.top, h.bottom)) continue;
      // Measured like LineGroup::Width, without the extra 1: a left part from 210 and a right part
      // ending at 730 make 520, which is accepted.
      const int32_t joint = std::max(g.right, h.right) - std::min(g.left, h.left);
      if (joint < 500 || joint > 550) continue;
      // The members are copied before count grows, because count is the offset they are written
      // at.
      for (int k = 0; k < h.count; ++k)
        g.members[static_cast<std::size_t>(g.count + k)] = h.members[static_cast<std::size_t>(k)];
      g.count += h.count;
      g.left = std::min(g.left, h.left);
      g.right = std::max(g.right, h.right);
      g.top = std::min(g.top, h.top);
      g.bottom = std::max(g.bottom, h.bottom);
      // Erasing shifts the later groups and leaves g and h unusable as references, so it comes
      // last and the function returns at once.
      groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(j));
      return;
    }
  }
}

}  // namespace

std::vector<LineGroup> BuildLineGroups(const std::vector<InkComponent>& components, int max_groups, JoinTest join) {
  std::vector<LineGroup> groups;
  std::vector<bool> used(components.size(), false);
  std::size_t seed = 0;
  while (static_cast<int>(groups.size()) < max_groups) {
    while (seed < components.size() && used[seed]) ++seed;
    if (seed >= components.size()) break;
    LineGroup g;
    Add(g, components[seed], static_cast<int>(seed));
    used[seed] = true;
    // Each join widens the box, so a component refused earlier may now fit; passes repeat until
    // one adds nothing. Starting after the seed suffices, as every earlier slot is already used.
    // Components left over from a full group can seed another.
    for (bool joined = true; joined && g.count < kMaxGroupMembers;) {
      joined = false;
      for (std::size_t i = seed + 1; i < components.size() && g.count < kMaxGroupMembers; ++i) {
        if (used[i] || !join(g, components[i])) continue;
        Add(g, components[i], static_cast<int>(i));
        used[i] = true;
        joined = true;
      }
    }
    groups.push_back(g);
  }
  return groups;
}

std::vector<LineGroup> GroupIntoLines(const std::vector<InkComponent>& components, int max_groups) {
  std::vector<LineGroup> groups = BuildLineGroups(components, max_groups, FrontJoin);
  AbsorbNumberLinePart(groups);
  return groups;
}

std::vector<LineGroup> GroupBackTitle(const std::vector<InkComponent>& components, int max_groups) {
  return BuildLineGroups(components, max_groups, BackJoin);
}

std::vector<InkComponent> ComponentsOfHeight(const std::vector<InkComponent>& components, int32_t low, int32_t high) {
  std::vector<InkComponent> kept;
  for (const InkComponent& c : components) {
    const int32_t h = c.bottom - c.top + 1;
    if (h >= low && h <= high) kept.push_back(c);
  }
  return kept;
}

}  // namespace mirrit::idcard
