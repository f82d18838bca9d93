// The chain of per-character rules that the line loop offers a cell to, as
// one const table in chain order: 60 rules (rules/line_rules.h) and three
// fixed adjustments of the current character between them.
#pragma once

#include <span>

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

using CharRule = int (*)(LineContext& ctx, int ch);
using RecordRule = int (*)(LineContext& ctx, CurrentCharRecord& record);
using CellRule = int (*)(LineContext& ctx);

enum class IndexPassing { kByAddress, kByValue };

// Exactly one of the four function members is set. An adjustment changes
// the current character, or answers nonzero to drop the cell.
struct LineChainEntry {
  const char* name;
  CharRule by_char = nullptr;
  RecordRule by_record = nullptr;
  CellRule without_char = nullptr;
  CellRule adjustment = nullptr;
  IndexPassing index = IndexPassing::kByAddress;
};

inline constexpr int kLineChainRules = 60;
inline constexpr int kLineChainEntries = kLineChainRules + 3;
extern const LineChainEntry kLineChain[kLineChainEntries];

// Offers the cell at ctx.index to the chain; 1 once an entry has dealt with
// it, 0 when every rule passed.
int RunLineChain(LineContext& ctx);

// The same over any table of entries in order (the line chain, or a table
// a test builds).
int RunChainEntries(LineContext& ctx, std::span<const LineChainEntry> entries);

// The fixed adjustments.
int DotAdjustment(LineContext& ctx);          // a tiny low cell reads "."
int DroppedDashAdjustment(LineContext& ctx);  // a flat dash above both neighbours is dropped
int AtSignAdjustment(LineContext& ctx);       // class 121 without a character reads "@"

}  // namespace mirrit::travel
