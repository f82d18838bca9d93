/*
 * Fills the global card tables from the text of info.inf in one forward pass. A single word cursor
 * goes past the first '%' to the CARDSERIES list and, once that list has ended, past two more to
 * the CARDTYPE list, so the two reads can't be swapped.
 */
#include "icreader/templates/card_tables.h"

#include <cstring>

#include "common/text/gbk.h"
#include "icreader/include/ostrel.h"
#include "icreader/templates/word_reader.h"

namespace ostrel {

namespace {

// Reads "KEY=FIRST:REST" words up to the one whose FIRST is END; calls
// store(first, rest) for the others. Answers false at the end of the text.
template <typename Store>
bool ReadList(WordReader* words, std::string_view key, Store store) {
  while (std::optional<std::string_view> word = words->Next()) {
    std::string_view value;
    if (!KeyMatches(*word, key, &value)) continue;
    const std::size_t colon = value.find(':');
    // A word without a colon is skipped before the END test, so "CARDSERIES=END" alone does not
    // close the list.
    if (colon == std::string_view::npos) continue;
    const std::string_view first = value.substr(0, colon);
    if (first == "END") return true;
    store(first, value.substr(colon + 1));
  }
  return false;
}

void StoreField(char (&field)[kCardTableField], std::string_view text) {
  korvan::text::CopyGbkField(field, kCardTableField, text);
}

}  // namespace

bool LoadCardTables(std::string_view info) {
  std::memset(g_szCardType, 0, sizeof g_szCardType);
  std::memset(g_szCardAB, 0, sizeof g_szCardAB);
  std::memset(g_szCardName, 0, sizeof g_szCardName);
  g_nAllCard = 0;
  g_nAllCardType = 0;

  WordReader words(info);
  if (!words.SkipPast('%', 1)) return false;
  const bool series_read = ReadList(&words, "CARDSERIES", [](std::string_view type, std::string_view rest) {
    // A full table drops the entry but reading goes on, because the cursor must still reach this
    // list's END.
    if (g_nAllCard >= kCardTableEntries) return;
    StoreField(g_szCardType[g_nAllCard], type);
    StoreField(g_szCardAB[g_nAllCard], rest);
    ++g_nAllCard;
  });
  // Entries stored before the text ran out stay in the tables.
  if (!series_read) return false;
  if (!words.SkipPast('%', 2)) return false;
  return ReadList(&words, "CARDTYPE", [](std::string_view name, std::string_view) {
    if (g_nAllCardType >= kCardTableEntries) return;
    StoreField(g_szCardName[g_nAllCardType], name);
    ++g_nAllCardType;
  });
}

}  // namespace ostrel
