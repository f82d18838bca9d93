/*
 * Counts how often two classes stand side by side in the names, admits pairs by falling count into
 * a fixed word budget, then lays the admitted pairs out as one record per class that occurs in
 * them. The second file maps a class to the word where its record starts. Selection charges a pair
 * exactly the words the writing loop later uses for it, so the cost formula and the record layout
 * must change together.
 */
#include "tools/model_generator/pair_dictionary_builder.h"

#include <algorithm>
#include <map>
#include <set>

#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"
#include "recognition/idcard/classifier/data_files.h"

namespace mirrit::modelgen {
using shared::ClassCodeTable;
using shared::ClassesOfText;
using shared::kClassCount;

namespace {

constexpr std::uint16_t kEnd = 0xFFFF;
constexpr std::size_t kWords = idcard::kPairFileSize / 2;
constexpr std::size_t kEmptyRecordWords = 4;
constexpr std::size_t kRecordOverhead = 4;  // two header words and two ends

// Runs of blanks yield no empty names. The views point into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> names;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) names.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t word, std::uint16_t value) {
  bytes[2 * word] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[2 * word + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

PairDictionaryFiles BuildPairDictionary(std::string_view utf8_names) {
  std::map<std::pair<int, int>, int> counts;
  for (std::string_view name : Split(utf8_names)) {
    const auto classes = mirrit::shared::ClassesOfText(name);
    if (!classes) continue;
    for (std::size_t i = 1; i < classes->size(); ++i) ++counts[{(*classes)[i - 1], (*classes)[i]}];
  }
  std::vector<std::pair<std::pair<int, int>, int>> ranked(counts.begin(), counts.end());
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });

  PairDictionaryFiles files;
  std::map<int, std::set<int>> successors, predecessors;
  std::size_t used = kEmptyRecordWords;
  for (const auto& [pair, count] : ranked) {
    const auto [a, b] = pair;
    const bool has_a = successors.count(a) || predecessors.count(a);
    const bool has_b = a == b ? has_a : successors.count(b) || predecessors.count(b);
    // A pair takes one word in a successor list and one in a predecessor list, plus the overhead
    // of a record for a class not met before; a == b pays that once. From 4 used words, pair (5,
    // 9) costs 2 + 4 + 4 = 10, then (5, 7) costs 2 + 0 + 4 = 6, which makes 20.
    const std::size_t cost = 2 + (has_a ? 0 : kRecordOverhead) + (has_b || a == b ? 0 : kRecordOverhead);
    if (used + cost > kWords) {
      ++files.pairs_dropped;
      // Goes on instead of stopping: a later pair of two known classes costs only 2 words and may
      // still fit.
      continue;
    }
    used += cost;
    successors[a].insert(b);
    predecessors[b].insert(a);
    ++files.pairs;
  }

  files.lists.assign(idcard::kPairFileSize, 0);
  files.index.assign(idcard::kPairFileSize, 0);
  // The empty record: predecessors 3 words on, both lists ended at once.
  PutWord(files.lists, 0, 3);
  PutWord(files.lists, 2, kEnd);
  PutWord(files.lists, 3, kEnd);
  std::set<int> classes;
  for (const auto& [c, list] : successors) classes.insert(c);
  for (const auto& [c, list] : predecessors) classes.insert(c);
  std::size_t word = kEmptyRecordWords;
  for (int c : classes) {
    // Indexing creates a missing side as an empty set, so a class found on one side only still
    // gets both end marks.
    const std::set<int>& succ = successors[c];
    const std::set<int>& pred = predecessors[c];
    const std::size_t start = word;
    // Words from the record's start to its predecessors: two header words, the successors and
    // their end mark, so 5 for two successors.
    PutWord(files.lists, start, static_cast<std::uint16_t>(2 + succ.size() + 1));
    word = start + 2;
    for (int s : succ) PutWord(files.lists, word++, static_cast<std::uint16_t>(s));
    PutWord(files.lists, word++, kEnd);
    for (int p : pred) PutWord(files.lists, word++, static_cast<std::uint16_t>(p));
    PutWord(files.lists, word++, kEnd);
    // The class and every further copy of its character share the record.
    const std::uint16_t code = mirrit::shared::ClassCodeTable[c];
    for (int k = 0; k < mirrit::shared::kClassCount; ++k)
      if (mirrit::shared::ClassCodeTable[k] == code) PutWord(files.index, k, static_cast<std::uint16_t>(start));
  }
  return files;
}

}  // namespace mirrit::modelgen
