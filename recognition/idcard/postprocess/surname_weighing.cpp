/*
 * Surname checks look classes up in fixed lists and keep no state; only a pair is turned into GBK
 * text, since its order matters.
 */
#include "recognition/idcard/postprocess/surname_weighing.h"

#include <string_view>

#include "recognition/idcard/postprocess/builtin_texts.h"
#include "recognition/shared/chinese_surnames.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard {

bool IsOneCharacterSurname(int cls) { return TextHoldsClass(shared::PageSurnameList(), cls); }

bool SpellsCompoundSurname(int first, int second) {
  if (!TextHoldsClass(CompoundSurnameList(), first) || !TextHoldsClass(CompoundSurnameList(), second)) return false;
  const std::string pair = shared::ClassText(first) + shared::ClassText(second);
  if (pair.size() != 4) return false;
  const std::string_view list = CompoundSurnameList();
  // Steps by whole four-byte surnames, so 马欧 inside 司马欧阳 never matches across two entries.
  for (std::size_t i = 0; i + 4 <= list.size(); i += 4)
    if (list.substr(i, 4) == pair) return true;
  return false;
}

bool IsSurnameClass(int cls) { return IsOneCharacterSurname(cls) || TextHoldsClass(CompoundSurnameList(), cls); }

// With `next` at -1 the pair test fails, leaving only one-character surnames.
bool CandidateMayBeSurname(int cls, int next) {
  return IsOneCharacterSurname(cls) || SpellsCompoundSurname(cls, next);
}

int SurnameOrder(int cls, int distance) {
  constexpr int kCoreShareOff = 5;
  // Integer division: a core 22743 becomes 22743 - 4548 = 18195, ahead of a rare surname's
  // unchanged 21978.
  return TextHoldsClass(shared::CoreSurnameList(), cls) ? distance - distance / kCoreShareOff : distance;
}

}  // namespace mirrit::idcard
