// ClassPriorTable: one signed byte per class, how likely the character is in
// the text of a resident ID card (higher is more likely). Built-in values
// first; loading idcdic.dat then marks the excluded classes with the byte
// kExcludedPrior (never propose) and lifts negative name classes to 3.
//
// The table is engine-wide state: built on first use, changed only by
// MarkClassLists, read-only afterwards. Not thread-safe while marking.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {

// The byte of an excluded class (-100 as a signed byte).
inline constexpr std::uint8_t kExcludedPrior = 156;
inline constexpr int kNameClassPrior = 3;

const std::array<std::int8_t, shared::kPriorTableSize>& ClassPriorTable();

// The signed prior of class c; 0 for a class outside the table.
int ClassPrior(int c);

// Whether class c carries the excluded mark.
bool IsExcludedClass(int c);

// ExcludedClassList (distinct classes in stored order) and NameClassList.
const std::vector<int>& ExcludedClassList();
const std::vector<int>& NameClassList();
bool IsNameClass(int c);

// Marks the lists: every excluded class gets kExcludedPrior, then every name
// class whose byte is negative gets kNameClassPrior. Repeating it gives the
// same table.
void MarkClassLists();

// Puts the built-in values back (the state before any MarkClassLists).
void ResetClassPriorTable();

}  // namespace mirrit::idcard
