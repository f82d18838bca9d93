// Scoring recognised cards against their truth: which slots a face fills,
// each compared as GBK bytes with the truth converted by iconv, and the
// running per-field and per-card tallies.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "tools/card_renderer/card_truth.h"

namespace mirrit::idcardbench {

// Slots 1-9 of the truth that the face fills (a front's " " side text is
// not counted).
std::vector<int> ScoredSlots(const cardrender::CardTruth& truth);

// A face's name: "kind1", "kind2-front" or "kind2-back".
std::string FaceName(const cardrender::CardTruth& truth);

// Slot names as the README's record table calls them.
const char* SlotName(int slot);

// Tallies of one reader over the cards of one face.
struct Tally {
  int cards = 0;
  int cards_exact = 0;
  std::map<int, int> field_total;
  std::map<int, int> field_exact;
  std::vector<std::string> misses;  // the first few, "slot: want > got"
  std::size_t max_misses = 40;

  // Scores one card; `got` holds slots 0-9 as GBK.
  void Add(const cardrender::CardTruth& truth, const std::array<std::string, 10>& got, const std::string& file);
  double FieldRate(int slot) const;
  double CardRate() const { return cards ? 100.0 * cards_exact / cards : 0.0; }
};

}  // namespace mirrit::idcardbench
