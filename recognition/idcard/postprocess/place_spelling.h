// How a cell spells a character of a listed name, shared by the place
// reading's rules: one place's spelling by the cells, and the marks of a
// listed name (parentheses, the hanzi zero, the enumeration comma) the
// classifier reads otherwise or the line reader loses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "recognition/idcard/postprocess/place_list.h"
#include "recognition/idcard/postprocess/place_reading.h"

namespace mirrit::idcard::place_spelling {

// How the cells from a place's first cell spell its name.
struct Spelling {
  PlaceId place = kNoPlace;
  std::size_t length = 0;  // cells
  std::size_t cut = 0;     // the character cut into `pieces` cells, when pieces > 0
  std::size_t pieces = 0;
  int cost = 0;  // the replaced cells' candidate ranks, from 1
  int changes = 0;
  bool one_by_first = false;            // a name of one character by its first next candidate
  bool lost_first = false;              // the cells hold the name but its first character
  std::vector<std::size_t> lost_marks;  // the name's characters (ascending) the cells lost: its 、
  std::size_t name_chars = 0;           // where the address ends inside the name, its characters the cells hold
};

// Whether a cell read `read` is the listed `character` as printed, or as
// the mark the classifier reads it as (a parenthesis read as a 1, a C or a
// half-width one; the hanzi zero read as 0).
bool ReadAsPrinted(std::string_view character, const std::string& read);

// Whether the cells from `at` spell `name` with its 、 lost, every other
// character read as printed (ReadAsPrinted); `out` then holds the
// spelling, the lost characters in `lost_marks`.
bool SpellsWithMarksLost(std::string_view name, const std::vector<PlaceCell>& cells, std::size_t at, Spelling* out);

}  // namespace mirrit::idcard::place_spelling
