// Pinyin as passports print it (capitals, no tones, syllables run
// together): how many syllables, and so how many hanzi, a name holds.
#pragma once

#include <string>

namespace mirrit::travel {

// The fewest syllables the text splits into (HUIJUAN 2, XIAN 1, OUYANG
// 2); 0 when it does not split into syllables at all. Spaces are skipped.
int FewestPinyinSyllables(const std::string& latin);

}  // namespace mirrit::travel
