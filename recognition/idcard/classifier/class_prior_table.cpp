/*
 * Holds one signed prior per class, together with the excluded and name lists that modify it. The
 * state is built on first access: the constructor maps both lists to classes, then Reset lays down
 * the built-in values. MarkClassLists stamps the lists onto the table, and ResetClassPriorTable
 * undoes that without touching the lists.
 */
#include "recognition/idcard/classifier/class_prior_table.h"

#include <cstdlib>
#include <string_view>

#include "recognition/shared/class_code_table.h"
#include "recognition/idcard/classifier/class_prior_lists.h"

namespace mirrit::idcard {
using shared::ClassesOfText;
using shared::kAlnumClassCount;
using shared::kFirstDigitClass;
using shared::kFirstLetterClass;
using shared::kFirstLevel2Class;
using shared::kHanziClassCount;
using shared::kPriorTableSize;

namespace {

constexpr int kLevel1Default = 0;
constexpr int kLevel2Default = -12;
constexpr int kDigitPrior = 18;
constexpr int kLetterPrior = 12;

// Further copies that the excluded list names instead of the character's own
// position.
constexpr struct {
  int own;
  int copy;
} kExcludedCopies[] = {{75, 165}, {1123, 2194}, {1581, 1738}, {1874, 2875}};

// The built-in lists are fixed texts; one that does not map is a programming
// error caught by the tests.
std::vector<int> Classes(std::string_view text) {
  auto classes = ClassesOfText(text);
  if (!classes) std::abort();
  return *classes;
}

struct PriorState {
  std::array<std::int8_t, kPriorTableSize> table{};
  std::vector<int> excluded;
  std::vector<int> names;
  std::array<bool, kPriorTableSize> is_name{};

  PriorState() {
    excluded = Classes(kExcludedClassText);
    // An excluded 75 becomes 165, so the mark later lands on the copy. No copy is itself an own
    // position, so one pass is enough.
    for (int& c : excluded)
      for (const auto& copy : kExcludedCopies)
        if (c == copy.own) c = copy.copy;
    names = Classes(kNameClassText);
    for (int c : names) is_name[c] = true;
    Reset();
  }

  // The order matters, because later steps overwrite earlier ones: first the defaults by hanzi
  // level, then the groups, then digits and letters. A character in two groups gets the value of
  // the later group.
  void Reset() {
    table.fill(0);
    for (int c = 0; c < kHanziClassCount; ++c) table[c] = c < kFirstLevel2Class ? kLevel1Default : kLevel2Default;
    for (std::size_t g = 0; g < kPriorGroupCount; ++g)
      for (int c : Classes(kPriorGroups[g].text)) table[c] = static_cast<std::int8_t>(kPriorGroups[g].value);
    for (int i = 0; i < 10; ++i) table[kFirstDigitClass + i] = kDigitPrior;
    for (int c = kFirstLetterClass; c < kFirstDigitClass + kAlnumClassCount; ++c) table[c] = kLetterPrior;
  }
};

PriorState& State() {
  static PriorState state;
  return state;
}

}  // namespace

const std::array<std::int8_t, kPriorTableSize>& ClassPriorTable() { return State().table; }

int ClassPrior(int c) { return c >= 0 && c < kPriorTableSize ? State().table[c] : 0; }

bool IsExcludedClass(int c) {
  // The mark is stored as -100, and the cast turns it back into 156. Compared as a signed value it
  // would never match.
  return c >= 0 && c < kPriorTableSize && static_cast<std::uint8_t>(State().table[c]) == kExcludedPrior;
}

const std::vector<int>& ExcludedClassList() { return State().excluded; }
const std::vector<int>& NameClassList() { return State().names; }

bool IsNameClass(int c) { return c >= 0 && c < kPriorTableSize && State().is_name[c]; }

void MarkClassLists() {
  PriorState& s = State();
  // Excluded classes come first, so a class on both lists drops to -100 and is then lifted to
  // kNameClassPrior, which means it ends up not excluded.
  for (int c : s.excluded) s.table[c] = static_cast<std::int8_t>(kExcludedPrior);
  for (int c : s.names)
    if (s.table[c] < 0) s.table[c] = kNameClassPrior;
}

void ResetClassPriorTable() { State().Reset(); }

}  // namespace mirrit::idcard
