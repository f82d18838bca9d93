/*
 * Corrects the words of a recognised line against the dictionary. A spaced copy of the text is
 * built first, cut at wide gaps and at punctuation; each piece of 3 to 20 characters is looked up,
 * and the corrected letters are written into the copy and then back over the line. Because
 * replacements keep their length, the copy and the text stay in step, which the write-back relies
 * on.
 */
#include "recognition/travel/ocr/line_words.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "recognition/travel/model/ocr_tables.h"

namespace mirrit::travel {
namespace {

constexpr int kMinWord = 3;
constexpr int kMaxWord = 20;

bool IsWordPunctuation(char c) { return std::strchr("'(),-.:;@", c) != nullptr && c != '\0'; }

}  // namespace

int SplitLineWords(char* split, const LineResult* result) {
  const int n = std::min(result->count, kLineBoxRoom);
  if (n <= 3) return 1;
  int gaps[kLineBoxRoom] = {};
  long sum = 0;
  for (int i = 0; i + 1 < n; ++i) {
    gaps[i] = std::max(0, result->box[i + 1].left - result->box[i].right);
    sum += gaps[i];
  }
  const float mean = static_cast<float>(sum) / static_cast<float>(n - 1);
  // With a mean gap of 10 a space needs a gap above 14. With a mean of 2 the limit is 6, but the
  // second test already takes 5, being over 4 and at least twice the mean.
  const float wide = mean + std::max(0.3f * mean, 4.0f);
  const int twice = static_cast<int>(std::floor(2.0f * mean + 0.5f));
  int out = 0;
  split[out++] = result->text[0];
  // Each turn writes up to two bytes, so the bound leaves one for the terminator.
  for (int i = 0; i + 1 < n && out + 2 < kSplitTextRoom; ++i) {
    if (static_cast<float>(gaps[i]) > wide || (gaps[i] >= twice && gaps[i] > 4)) split[out++] = ' ';
    split[out++] = result->text[i + 1];
  }
  split[out] = '\0';
  for (int i = 0; i < out; ++i)
    if (IsWordPunctuation(split[i])) split[i] = ' ';
  return 0;
}

void CorrectLineWords(LineResult* result) {
  char split[kSplitTextRoom];
  if (SplitLineWords(split, result) != 0) return;
  const int length = static_cast<int>(std::strlen(split));
  for (int i = 0; i < length;) {
    if (split[i] == ' ') {
      ++i;
      continue;
    }
    int end = i;
    while (end < length && split[end] != ' ') ++end;
    const int n = end - i;
    if (n >= kMinWord && n <= kMaxWord) {
      char word[kMaxWord + 1];
      std::memcpy(word, split + i, n);
      word[n] = '\0';
      const char* corrected = LookupDictionaryWord(word);
      // A replacement of another length would leave part of the word, or
      // write past it: only equal lengths are applied.
      if (corrected != nullptr && static_cast<int>(strnlen(corrected, kBrainWordSize)) == n) {
        char* first = std::strstr(split, word);
        if (first != nullptr) std::memcpy(first, corrected, n);
      }
    }
    i = end;
  }
  int t = 0;
  for (int s = 0; s < length && t < result->count; ++s) {
    if (split[s] == ' ') {
      if (IsWordPunctuation(result->text[t])) ++t;  // the line's own punctuation stays
      continue;                                     // else a gap the line text does not have
    }
    result->text[t++] = split[s];
  }
}

}  // namespace mirrit::travel
