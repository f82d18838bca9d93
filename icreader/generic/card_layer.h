// What every card family builds on: the current card name that selects the
// info.inf section and the card program, and the template calls.
//
// A family export selects its card name, makes sure the reader holds the
// program (EnsureInitialised in program/download.h) and then talks to the
// card only through gen_Read, gen_Write, gen_Authentication and
// gen_CheckCard.
#pragma once

#include <cstddef>
#include <string_view>

namespace ostrel {

// Longest card name g_szCurCardName holds.
constexpr std::size_t kMaxCardName = 50;

// The current card name (never reads past g_szCurCardName).
std::string_view CurrentCardName();

// Makes `name` the current card name. A name that differs from the current
// one clears g_Init, so the next EnsureInitialised loads its program.
void SelectCardName(std::string_view name);

}  // namespace ostrel
