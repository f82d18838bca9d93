// The card-type and card-name lists at the head of info.inf.
#pragma once

#include <string_view>

namespace ostrel {

constexpr int kCardTableEntries = 100;
constexpr int kCardTableField = 50;  // 49 characters and the terminator

// Fills g_szCardType, g_szCardAB, g_nAllCard from the CARDSERIES list and
// g_szCardName, g_nAllCardType from the CARDTYPE list of `info`. The tables
// are emptied first. Entries past the 100th are not stored and names are cut
// to 49 bytes. Answers false when the text ends before either list's END.
bool LoadCardTables(std::string_view info);

}  // namespace ostrel
