/*
 * Looks up which classes may stand beside a class, reading both dictionary buffers in place; the
 * lists returned point into them, so the buffers must outlive every list. The index gives a
 * class's record offset, from which both neighbour lists are found and scanned to their end mark.
 */
#include "recognition/idcard/postprocess/pair_dictionary.h"

#include "recognition/idcard/classifier/idcard_model.h"

namespace mirrit::idcard {

bool PairList::Has(int c) const {
  for (std::size_t i = 0; i < count_; ++i)
    if ((*this)[i] == c) return true;
  return false;
}

PairDictionaryView PairDictionaryView::Loaded() {
  const IdCardModel& model = LoadedIdCardModel();
  return PairDictionaryView(model.pair_lists, model.pair_index);
}

long PairDictionaryView::RecordOffset(int c) const {
  if (c < 0) return -1;
  const std::size_t at = 2 * static_cast<std::size_t>(c);
  if (at + 1 >= index_.size()) return -1;
  return index_[at] | (index_[at + 1] << 8);
}

PairList PairDictionaryView::ListAt(long word_offset) const {
  const std::size_t words = lists_.size() / 2;
  if (word_offset < 0 || static_cast<std::size_t>(word_offset) >= words) return {};
  const std::uint8_t* start = lists_.data() + 2 * word_offset;
  std::size_t count = 0;
  const std::size_t room = words - static_cast<std::size_t>(word_offset);
  while (count < room && (start[2 * count] | (start[2 * count + 1] << 8)) != kPairListEnd) ++count;
  return PairList(start, count);
}

PairList PairDictionaryView::Successors(int c) const {
  const long offset = RecordOffset(c);
  return offset < 0 ? PairList() : ListAt(offset + 2);
}

// The record's first word is the distance in words from the record to this list: offset 10 and
// distance 7 start it at word 17, while the successors start at word 12.
PairList PairDictionaryView::Predecessors(int c) const {
  const long offset = RecordOffset(c);
  if (offset < 0 || 2 * static_cast<std::size_t>(offset) + 1 >= lists_.size()) return {};
  const int distance = lists_[2 * offset] | (lists_[2 * offset + 1] << 8);
  return ListAt(offset + distance);
}

}  // namespace mirrit::idcard
