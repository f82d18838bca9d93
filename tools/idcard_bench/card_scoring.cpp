/*
 * Compares a card's recognised slots with its truth, byte for byte in GBK, and keeps the counts
 * from which the percentages are worked out on request. ScoredSlots decides which slots count, so
 * whatever a reader answers in a slot the truth leaves empty is ignored.
 */
#include "tools/idcard_bench/card_scoring.h"

#include "common/text/gbk.h"

namespace mirrit::idcardbench {

std::vector<int> ScoredSlots(const cardrender::CardTruth& truth) {
  std::vector<int> slots;
  for (int s = 1; s <= 9; ++s) {
    const std::string& want = truth.slots[static_cast<std::size_t>(s)];
    if (want.empty() || want == " ") continue;
    slots.push_back(s);
  }
  return slots;
}

std::string FaceName(const cardrender::CardTruth& truth) {
  // FieldsFromText chooses its labels by these exact strings, so the two must change together.
  if (truth.kind == 1) return "kind1";
  return truth.side == "back" ? "kind2-back" : "kind2-front";
}

const char* SlotName(int slot) {
  static const char* const kNames[] = {"", "name", "sex", "birth", "nation", "from", "to", "address", "number", "side"};
  return slot >= 0 && slot <= 9 ? kNames[slot] : "?";
}

void Tally::Add(const cardrender::CardTruth& truth, const std::array<std::string, 10>& got, const std::string& file) {
  ++cards;
  bool all = true;
  for (int s : ScoredSlots(truth)) {
    const std::string want = korvan::text::Utf8ToGbkLossy(truth.slots[static_cast<std::size_t>(s)]);
    ++field_total[s];
    if (got[static_cast<std::size_t>(s)] == want) {
      ++field_exact[s];
      continue;
    }
    all = false;
    // The cap limits only the listing; the counts go on past it.
    if (misses.size() < max_misses)
      misses.push_back(file + " " + SlotName(s) + ": " + truth.slots[static_cast<std::size_t>(s)] + " > " +
                       korvan::text::GbkToUtf8Lossy(got[static_cast<std::size_t>(s)]));
  }
  // A card with no scored slot counts as exact, since nothing cleared the flag.
  cards_exact += all;
}

double Tally::FieldRate(int slot) const {
  const auto total = field_total.find(slot);
  if (total == field_total.end() || total->second == 0) return 0.0;
  // A slot that was never right has no entry here and counts as 0; 3 exact of 4 gives 75.0.
  const auto exact = field_exact.find(slot);
  return 100.0 * (exact == field_exact.end() ? 0 : exact->second) / total->second;
}

}  // namespace mirrit::idcardbench
