// Known-word marks of a text region's lines: characters of place, business,
// contact and network words, and bracketed pairs of confident hanzi, are
// marked so that the Latin re-reading leaves them alone.
#include <cstring>
#include <span>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/ocr/known_words.h"
#include "recognition/travel/ocr/region_line_units.h"
#include "recognition/travel/ocr/region_text_steps.h"

namespace mirrit::travel {
namespace {

// Every occurrence of a word at a unit boundary marks the units it covers.
void MarkWordList(LineUnits& units, const char* text, std::span<const char* const> words, int mark) {
  const int bytes = 2 * units.Count();
  for (const char* word : words) {
    const int length = static_cast<int>(std::strlen(word));
    for (int offset = 0; offset + length <= bytes; offset += 2) {
      if (std::memcmp(text + offset, word, static_cast<std::size_t>(length)) != 0) continue;
      for (int k = offset / 2; k < (offset + length + 1) / 2; ++k) units.SetMarks(k, mark);
    }
  }
}

// A doubled "(", two Chinese characters and a doubled ")": the first of the
// two is marked when both were read with confidence.
void MarkBracketedPairs(LineUnits& units) {
  for (int k = 0; k + 3 < units.Count(); ++k)
    if (units.PairIs(k, '(') && units.Chinese(k + 1) && units.Chinese(k + 2) && units.PairIs(k + 3, ')') &&
        units.Kind(k + 1) == 'A' && units.Kind(k + 2) == 'A')
      units.SetMarks(k + 1, kMarkKnownWord);
}

int OtherMarks(const LineUnits& units, int k) {
  int all = 0;
  for (int j = 0; j < units.Count(); ++j)
    if (j != k) all |= units.M(j);
  return all;
}

// Unit words that only count inside a line of the same sort of words.
void ClearLoneUnitMarks(LineUnits& units) {
  for (int k = 0; k < units.Count(); ++k) {
    const int others = OtherMarks(units, k);
    if (units.Is(k, Gbk(0xC2A5))) {  // 楼
      if (others == kMarkContactWord) units.SetMarks(k, 0);
      continue;
    }
    const bool town = units.Is(k, Gbk(0xEEAE));  // 町
    if (!town && !units.Is(k, Gbk(0xBABA)) && !units.Is(k, Gbk(0xC7F8)) && !units.Is(k, Gbk(0xB4B1))) continue;
    bool clear = others == kMarkNetworkWord;
    if (town && others == kMarkKnownWord && units.Ascii(k + 1) && IsCapWithDistinctSmall(units.After(k + 1)) &&
        units.Ascii(k - 1) && IsSmallWithDistinctCap(units.Before(k - 1)))
      clear = true;
    if (clear) units.SetMarks(k, 0);
  }
}

}  // namespace

void MarkKnownWords(RegionTextLines* lines) {
  if (lines == nullptr) return;
  const int count = std::clamp<int>(lines->slot[0].line_count, 0, kRegionMaxLines);
  char text[kLineTextBytes];
  for (int l = 0; l < count; ++l) {
    LineUnits units(lines->slot[l]);
    units.Text(text);
    MarkWordList(units, text, KnownWords8192(), kMarkKnownWord);
    MarkWordList(units, text, KnownWords2(), kMarkContactWord);
    MarkWordList(units, text, KnownWords1024(), kMarkNetworkWord);
    MarkBracketedPairs(units);
    ClearLoneUnitMarks(units);
  }
}

}  // namespace mirrit::travel
