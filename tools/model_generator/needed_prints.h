// Prints a hanzi's prototypes take only where its own drawings do not read
// them clearly: gapped prints (a flaw, not a shape) and prints in a serif
// face (another design, which would otherwise take one of the four
// sub-prototypes of every hanzi).
#pragma once

#include <vector>

#include "tools/model_generator/prototype_search.h"

namespace mirrit::modelgen {

// The prints of each hanzi (hanzi[i]) that the fits do not read clearly as
// it: the search covers the hanzi as the classifier narrows them, the
// nearest means first, then their sub-prototypes.
std::vector<std::vector<Prototype>> NeededPrints(const std::vector<bool>& hanzi, const std::vector<CharacterFit>& fits,
                                                 const std::vector<std::vector<Prototype>>& prints, int threads);

// Gives serif prints to the hanzi that need them: a hanzi whose fits do not
// read its serif prints clearly trades its least used sub-prototype for the
// mean of its serif prints, unless that mean would read another
// character's drawings (`trained`, its training vectors) or serif prints
// nearly as well as their own prototypes do. The main prototype stays as
// the drawings fit it, so the narrowing passes do not move. Repeated while
// hanzi take them, since one hanzi's serif prototype can blur another's
// serif prints. Returns the number of hanzi that took serif prints.
int GiveSerifPrints(const std::vector<bool>& hanzi, const std::vector<std::vector<Prototype>>& trained,
                    const std::vector<std::vector<Prototype>>& serif, int threads, std::vector<CharacterFit>& fits);

}  // namespace mirrit::modelgen
