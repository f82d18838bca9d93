// The current card name and the exported card tables.
#include <algorithm>
#include <cstring>

#include "common/text/gbk.h"
#include "icreader/generic/card_layer.h"
#include "icreader/include/ostrel.h"
#include "icreader/templates/card_tables.h"

namespace ostrel {

namespace {

int32_t StoreCurrentName(std::string_view name) {
  const std::size_t length = korvan::text::GbkPrefixLength(name, kMaxCardName);
  std::memcpy(g_szCurCardName, name.data(), length);
  g_szCurCardName[length] = '\0';
  return static_cast<int32_t>(length + 1);
}

// Copies `count` entries of a card table to `out` at 50-byte strides.
int32_t CopyTable(char* out, const char (*table)[kCardTableField], int32_t count) {
  if (out == nullptr) return 0;
  count = std::clamp(count, 0, kCardTableEntries);
  for (int32_t i = 0; i < count; ++i) {
    // A host may have written a full entry without terminator.
    const std::string_view entry = korvan::text::FieldText(table[i], kCardTableField).substr(0, kCardTableField - 1);
    std::memcpy(out + i * kCardTableField, entry.data(), entry.size());
    out[i * kCardTableField + entry.size()] = '\0';
  }
  return count;
}

}  // namespace

std::string_view CurrentCardName() { return korvan::text::FieldText(g_szCurCardName, kMaxCardName + 1); }

void SelectCardName(std::string_view name) {
  if (CurrentCardName() == name.substr(0, korvan::text::GbkPrefixLength(name, kMaxCardName))) return;
  g_Init = 0;
  StoreCurrentName(name);
}

}  // namespace ostrel

int32_t KORVAN_STDCALL gen_GetCurCardName(char* name) {
  const std::string_view current = ostrel::CurrentCardName().substr(0, ostrel::kMaxCardName);
  if (name != nullptr) {
    std::memcpy(name, current.data(), current.size());
    name[current.size()] = '\0';
  }
  return static_cast<int32_t>(current.size() + 1);
}

int32_t KORVAN_STDCALL gen_SetCurCardName(const char* name) {
  if (name == nullptr) return ostrel::StoreCurrentName({});
  // One byte past the limit, so that a double-byte character that would
  // straddle it is seen whole and left out.
  return ostrel::StoreCurrentName(std::string_view(name, strnlen(name, ostrel::kMaxCardName + 1)));
}

int32_t KORVAN_STDCALL gen_GetAllCardName(char* names) {
  return ostrel::CopyTable(names, g_szCardName, g_nAllCardType);
}
int32_t KORVAN_STDCALL gen_GetCardNameNum(void) { return g_nAllCardType; }
int32_t KORVAN_STDCALL gen_GetAllCardType(char* types) { return ostrel::CopyTable(types, g_szCardType, g_nAllCard); }
int32_t KORVAN_STDCALL gen_GetCardTypeNum(void) { return g_nAllCard; }
int32_t KORVAN_STDCALL gen_GetAllCardAB(char* abbreviations) {
  return ostrel::CopyTable(abbreviations, g_szCardAB, g_nAllCard);
}
