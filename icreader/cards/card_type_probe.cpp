// get_cardtype: asks the current card program which of three card types is
// inserted, and switches to that type's program when it is another one.
#include <array>
#include <cstring>
#include <string_view>

#include "icreader/cards/family_pattern.h"
#include "icreader/generic/card_layer.h"
#include "icreader/include/ostrel.h"
#include "icreader/program/download.h"

namespace ostrel::cards {

namespace {

struct ProbedType {
  std::string_view card;
  int32_t identify_function;
  int16_t code;
};

// ProbeCardType uses reply - 1 as the index, so the entries must stay in code order: reply 2 picks
// AT45D041.
constexpr std::array<ProbedType, 3> kProbedTypes{{
    {.card = "SLE4442", .identify_function = 9, .code = 1},
    {.card = "AT45D041", .identify_function = 8, .code = 2},
    {.card = "AT45DB161", .identify_function = 8, .code = 3},
}};
constexpr int16_t kNone = 0;

const ProbedType* Current() {
  for (const ProbedType& type : kProbedTypes) {
    if (CurrentCardName() == type.card) return &type;
  }
  return nullptr;
}

int16_t ProbeCardType() {
  // With no card selected yet, the first entry's program does the asking. The name has to be set
  // before EnsureInitialised, which loads the current card's program.
  if (CurrentCardName().empty()) SelectCardName(kProbedTypes[0].card);
  EnsureInitialised();
  if (gen_CheckCard(0) != 0 || g_Status != 0) return kNone;
  const ProbedType* current = Current();
  // The identify function number comes from the table, so a current card outside it cannot be
  // asked.
  if (current == nullptr) return kNone;
  const uint8_t address[1] = {0};
  uint8_t reply = 0;
  if (TemplateRead(current->identify_function, NoBlock(), {.bytes = address, .size = 1}, &reply, 1).result != 0) {
    return kNone;
  }
  // Rejecting 0 keeps reply - 1 from pointing before the table, and the upper bound rejects
  // replies above 3.
  if (reply == 0 || reply > kProbedTypes.size()) return kNone;
  if (reply != current->code) {
    SelectCardName(kProbedTypes[reply - 1].card);
    EnsureInitialised();
  }
  return reply;
}

}  // namespace

}  // namespace ostrel::cards

int16_t KORVAN_STDCALL get_cardtype(int32_t) { return ostrel::cards::ProbeCardType(); }
