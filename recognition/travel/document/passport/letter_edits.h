// The Levenshtein distance of two short texts (letters, digits): how a
// misread month name, place or pinyin lies from what it stands for.
#pragma once

#include <string>

namespace mirrit::travel {

int LetterEdits(const std::string& a, const std::string& b);

}  // namespace mirrit::travel
