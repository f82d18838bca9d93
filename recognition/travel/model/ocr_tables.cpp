/*
 * Holds the process's single table set, created on first use, and answers two kinds of lookup in
 * it. Both check their positions against the loaded sizes and return an empty result when nothing
 * matches.
 */
#include "recognition/travel/model/ocr_tables.h"

#include <cstring>
#include <memory>

namespace mirrit::travel {

OcrTables& MutableOcrTables() {
  // About 8.5 MB: kept on the heap, zeroed, never freed before exit.
  static const std::unique_ptr<OcrTables> tables(new OcrTables{});
  return *tables;
}

const OcrTables& Tables() { return MutableOcrTables(); }

std::span<const uint16_t> PairList(int cls, bool second) {
  const OcrTables& t = Tables();
  const std::size_t index_words = t.pair_index_bytes / 2;
  const std::size_t list_words = t.pair_lists_bytes / 2;
  if (cls < 0 || static_cast<std::size_t>(cls) >= index_words) return {};
  std::size_t start = t.pair_index[cls];
  if (start + 2 > list_words) return {};  // offset word and unused word
  if (second) {
    // The first word is an offset relative to itself: with start 100 and a 7 stored there, the
    // second list begins at word 107, the first at 102.
    start += t.pair_lists[start];
  } else {
    start += 2;
  }
  for (std::size_t end = start; end < list_words; ++end) {
    if (t.pair_lists[end] == kPairListEnd) {
      return std::span<const uint16_t>(t.pair_lists + start, end - start);
    }
  }
  // No end mark within the loaded words, so the list counts as empty.
  return {};
}

const char* LookupDictionaryWord(const char* word) {
  if (word == nullptr) return nullptr;
  const std::size_t length = strnlen(word, kBrainWordSize);
  if (length >= static_cast<std::size_t>(kBrainWordSize)) return nullptr;
  const BrainDictionary& d = Tables().brain;
  // The range holds the entries of this length, which must be in memcmp order for the halving to
  // work. With count 0, hi becomes -1 and the loop is skipped.
  int lo = d.first[length];
  int hi = d.last[length];
  if (lo < 0) lo = 0;
  if (hi >= d.count) hi = d.count - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const BrainEntry& e = d.entry[mid];
    // Entries are zero-padded 32-byte fields; compare including the end.
    const int order = std::memcmp(e.word, word, length + 1);
    if (order == 0) return e.corrected;
    if (order < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return nullptr;
}

}  // namespace mirrit::travel
