// Pair dictionary files built in memory for tests: exactly the buffer size
// of the loaded dictionary, so a sanitizer build catches any read past them.
#pragma once

#include <cstdint>
#include <vector>

#include "recognition/idcard/classifier/data_files.h"
#include "recognition/idcard/postprocess/pair_dictionary.h"

namespace mirrit::testing {

class PairDictionaryFiles {
 public:
  PairDictionaryFiles() : lists_(idcard::kPairFileSize, 0), index_(idcard::kPairFileSize, 0) {
    // Word 0 is a record with two empty lists, for every class not added.
    Put(lists_, 0, 2);
    Put(lists_, 2, idcard::kPairListEnd);
    Put(lists_, 3, idcard::kPairListEnd);
    next_ = 4;
  }

  // Adds the record of class c: its predecessors and successors.
  void Add(int c, const std::vector<int>& before, const std::vector<int>& after) {
    const std::size_t record = next_;
    Put(index_, static_cast<std::size_t>(c), static_cast<std::uint16_t>(record));
    std::size_t at = record + 2;
    for (const int a : after) Put(lists_, at++, static_cast<std::uint16_t>(a));
    Put(lists_, at++, idcard::kPairListEnd);
    Put(lists_, record, static_cast<std::uint16_t>(at - record));
    for (const int b : before) Put(lists_, at++, static_cast<std::uint16_t>(b));
    Put(lists_, at++, idcard::kPairListEnd);
    next_ = at;
  }

  idcard::PairDictionaryView View() const { return {lists_, index_}; }

  static void Put(std::vector<std::uint8_t>& words, std::size_t word, std::uint16_t value) {
    words.at(2 * word) = static_cast<std::uint8_t>(value & 0xFF);
    words.at(2 * word + 1) = static_cast<std::uint8_t>(value >> 8);
  }

  std::vector<std::uint8_t> lists_;
  std::vector<std::uint8_t> index_;

 private:
  std::size_t next_ = 0;
};

}  // namespace mirrit::testing
