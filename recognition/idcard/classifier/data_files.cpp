/*
 * Loads the ID-card dictionaries from a folder into the shared model. Both loaders read and check
 * all their files before they touch the model, so a failure answers 1 and leaves the earlier
 * contents in use. Loading the main dictionary also refreshes what depends on it, the prototype
 * heads and the class priors, while the pair dictionary stands on its own.
 */
#include "recognition/idcard/classifier/data_files.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "recognition/idcard/classifier/class_prior_table.h"
#include "recognition/idcard/classifier/idcard_model.h"
#include "recognition/shared/file_bytes.h"
#include "recognition/shared/trained_file.h"

namespace mirrit::idcard {
using shared::JoinPath;
using shared::kTrainedFileName;
using shared::ReadFileBytes;
using shared::TrainedFile;

namespace {

// Copies a section of exactly the array's size into `staged`.
template <std::size_t N>
bool TakeSection(const TrainedFile& file, const char* tag, std::array<std::uint8_t, N>& staged) {
  const auto section = file.Section(tag);
  // The size must match exactly, since the copy below fills the whole array and has no length of
  // its own to keep.
  if (!section || section->size() != N) return false;
  std::copy(section->begin(), section->end(), staged.begin());
  return true;
}

}  // namespace

int LoadIdcDictionary(const char* folder) {
  if (folder == nullptr) return 1;
  const std::string dir(folder);
  auto dictionary = ReadFileBytes(JoinPath(dir, kIdcDictionaryFileName), kIdcDictionarySize);
  // The read is limited to the expected size; this comparison catches a file that is shorter.
  if (!dictionary || dictionary->size() != kIdcDictionarySize) return 1;
  const auto trained = TrainedFile::Read(JoinPath(dir, kTrainedFileName));
  if (!trained) return 1;

  // Stage the trained sections first so that a bad file changes nothing.
  struct Staged {
    std::array<std::uint8_t, kProjectionWeightsSize> projection;
    std::array<std::uint8_t, kExtraHanziPrototypesSize> extra_hanzi;
    std::array<std::uint8_t, kExtraDigitPrototypesSize> extra_digits;
    std::array<std::uint8_t, kSerifHanziPrototypesSize> serif_hanzi;
  };
  // On the heap, so the four prototype and weight arrays take no stack space.
  const auto staged = std::make_unique<Staged>();
  if (!TakeSection(*trained, kProjectionSectionTag, staged->projection) ||
      !TakeSection(*trained, kExtraHanziSectionTag, staged->extra_hanzi) ||
      !TakeSection(*trained, kExtraDigitSectionTag, staged->extra_digits) ||
      !TakeSection(*trained, kSerifHanziSectionTag, staged->serif_hanzi))
    return 1;

  IdCardModel& model = MutableIdCardModel();
  std::copy(dictionary->begin(), dictionary->end(), model.dictionary.begin());
  // Has to follow the copy, so that the heads are rebuilt from the new dictionary bytes and not
  // the previous ones.
  RebuildPrototypeHeads();
  model.projection_weights = staged->projection;
  model.extra_hanzi = staged->extra_hanzi;
  model.extra_digits = staged->extra_digits;
  model.serif_hanzi = staged->serif_hanzi;
  // Reached only when everything has loaded, so a failed load leaves the priors unmarked or as
  // they were.
  MarkClassLists();
  return 0;
}

int LoadPairDictionary(const char* folder) {
  if (folder == nullptr) return 1;
  const std::string dir(folder);
  // Each file is read whole and closed before the next is opened, so a
  // failure never leaves a file open.
  const auto lists = ReadFileBytes(JoinPath(dir, kPairListsFileName), kPairFileSize);
  if (!lists) return 1;
  // If this read fails, the lists already read are discarded, so lists and index are never taken
  // from different loads.
  const auto index = ReadFileBytes(JoinPath(dir, kPairIndexFileName), kPairFileSize);
  if (!index) return 1;
  IdCardModel& model = MutableIdCardModel();
  // Clearing first matters when a file is shorter than its buffer: 12,000 bytes must leave the
  // last 8,000 zero, not filled from an earlier load.
  model.pair_lists.fill(0);
  model.pair_index.fill(0);
  std::copy(lists->begin(), lists->end(), model.pair_lists.begin());
  std::copy(index->begin(), index->end(), model.pair_index.begin());
  return 0;
}

}  // namespace mirrit::idcard
