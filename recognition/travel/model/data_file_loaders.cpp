/*
 * Fills the process-wide OCR tables from the data folder, one function per file or pair of files.
 * The required loaders answer 0 or 1 and write straight into the shared tables, so after a 1 these
 * may be partly filled and must not be used. The trained file has to be read before LoadLegIndex,
 * which unscrambles its records with a key from it. The dictionary loader reports nothing and
 * leaves an empty dictionary when its file is missing or refused.
 */
#include "recognition/travel/model/data_file_loaders.h"

#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "recognition/shared/trained_file.h"
#include "recognition/travel/model/data_file.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/travel_trained_sections.h"

namespace mirrit::travel {
using shared::kTrainedFileName;
using shared::TrainedFile;

// The loaders read raw bytes over these arrays, so each array must match the size of its part of
// the file exactly.
static_assert(sizeof(OcrTables::cluster_centres) == kHitkingCentresSize);
static_assert(sizeof(OcrTables::cluster_prototypes) == kHitkingPrototypesSize);
static_assert(sizeof(OcrTables::latin_prototypes) == kDragonLatinSize);
static_assert(sizeof(OcrTables::latin_sub_prototypes) == kDragonLatinSubSize);
static_assert(sizeof(OcrTables::hanzi_sub_prototypes) == kDragonHanziSubSize);
static_assert(sizeof(OcrTables::code_index) == 2 * kLegIndexRecordSize);

int LoadClassifierTables(const char* folder) {
  OcrTables& t = MutableOcrTables();
  {
    DataFile hitking(folder, kHitkingFileName);
    if (!hitking.is_open()) return 1;
    // The parts follow one another without headers, so the order of the reads is the file's
    // layout; swapping two would fill the tables with each other's bytes.
    if (!hitking.ReadExact(t.cluster_centres, kHitkingCentresSize) ||
        !hitking.ReadExact(t.cluster_prototypes, kHitkingPrototypesSize)) {
      return 1;
    }
  }
  DataFile dragon(folder, kDragonFileName);
  if (!dragon.is_open()) return 1;
  if (!dragon.ReadExact(t.latin_prototypes, kDragonLatinSize) ||
      !dragon.ReadExact(t.latin_sub_prototypes, kDragonLatinSubSize) ||
      !dragon.ReadExact(t.hanzi_sub_prototypes, kDragonHanziSubSize)) {
    return 1;
  }
  return 0;
}

int LoadCategoryTables(const char* folder) {
  DataFile lists(folder, kCatftrFileName);
  DataFile index(folder, kCatlegFileName);
  if (!lists.is_open() || !index.is_open()) return 1;
  OcrTables& t = MutableOcrTables();
  std::size_t got = 0;
  // Both counts are cleared before reading, and the first again if the second file fails, so the
  // counts never describe a pair of which only one was read.
  t.pair_lists_bytes = 0;
  t.pair_index_bytes = 0;
  if (!lists.ReadAllWithin(t.pair_lists, kPairTableBytes, &got)) return 1;
  t.pair_lists_bytes = got;
  if (!index.ReadAllWithin(t.pair_index, kPairTableBytes, &got)) {
    t.pair_lists_bytes = 0;
    return 1;
  }
  t.pair_index_bytes = got;
  return 0;
}

namespace {

// Copies a section of exactly `size` bytes into `out`.
bool CopySection(const TrainedFile& file, const char* tag, void* out, std::size_t size) {
  const std::optional<std::span<const uint8_t>> section = file.Section(tag);
  // A longer section is refused as well as a shorter one, since either means another layout.
  if (!section || section->size() != size) return false;
  std::memcpy(out, section->data(), size);
  return true;
}

uint32_t LittleEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint16_t LittleEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Holds when the values never fall and none exceeds `limit`. Equal neighbours pass, as does a
// value equal to `limit`: with a limit of 5, 0 2 2 5 passes and 0 3 2 fails.
template <typename T>
bool AscendingWithin(const T* values, int n, uint32_t limit) {
  for (int i = 0; i < n; ++i) {
    if (values[i] > limit) return false;
    if (i > 0 && values[i] < values[i - 1]) return false;
  }
  return true;
}

}  // namespace

int LoadTravelTrainedTables(const char* folder) {
  const std::optional<TrainedFile> file = TrainedFile::Read(DataFilePath(folder, kTrainedFileName));
  if (!file) return 1;
  TrainedTravelTables& t = MutableOcrTables().trained;
  if (!CopySection(*file, kLatinProjectionTag, t.latin_projection, kLatinProjectionSize) ||
      !CopySection(*file, kExtraLatinTag, t.extra_latin, kExtraLatinSize) ||
      !CopySection(*file, kClassPriorsTag, t.class_priors, kClassPriorsSize) ||
      !CopySection(*file, kSpecialHanziTag, t.special_hanzi, kSpecialHanziSize) ||
      !CopySection(*file, kSymbolPrototypesTag, t.symbol_prototypes, kSymbolPrototypesSize) ||
      !CopySection(*file, kLegIndexKeyTag, t.leg_index_key, kLegIndexKeySize)) {
    return 1;
  }

  const auto scale = file->Section(kModelScaleTag);
  if (!scale || scale->size() != kModelScaleSize) return 1;
  // Put together byte by byte, so the value does not depend on the machine's byte order, and
  // checked before it is stored.
  const uint32_t model_scale = LittleEndian32(scale->data());
  if (model_scale < kModelScaleMin || model_scale > kModelScaleMax) return 1;
  t.model_scale = model_scale;

  const auto starts = file->Section(kHanziStartTag);
  if (!starts || starts->size() != kHanziStartSize) return 1;
  for (int c = 0; c < kHanziStartEntries; ++c) {
    t.hanzi_sub_start[c] = LittleEndian32(starts->data() + 4 * c);
  }
  // The starts are positions in the sub-prototype table, so they must ascend and stay within its
  // count.
  if (!AscendingWithin(t.hanzi_sub_start, kHanziStartEntries, kHanziSubPrototypeCount)) return 1;

  const auto clusters = file->Section(kClusterMembersTag);
  if (!clusters || clusters->size() != kClusterMembersSize) return 1;
  for (int k = 0; k < kClusterStartEntries; ++k) {
    t.cluster_start[k] = LittleEndian16(clusters->data() + 2 * k);
  }
  for (int m = 0; m < kClusterPrototypeCount; ++m) {
    // The members follow the starts in the same section: with 98 start entries of 2 bytes, the
    // first member lies at byte 196.
    t.cluster_members[m] = LittleEndian16(clusters->data() + 2 * (kClusterStartEntries + m));
    if (t.cluster_members[m] > 8794) return 1;
  }
  // 97 starts; the spare entry after them is not a position.
  if (!AscendingWithin(t.cluster_start, kClusterStartEntries - 1, kClusterPrototypeCount)) {
    return 1;
  }
  return 0;
}

int LoadLegIndex(const char* folder) {
  DataFile file(folder, kLegIndexFileName);
  if (!file.is_open()) return 1;
  OcrTables& t = MutableOcrTables();
  auto* bytes = reinterpret_cast<uint8_t*>(t.code_index);
  if (!file.ReadExact(bytes, kLegIndexRecordSize) ||
      !file.ReadExact(bytes + kLegIndexRecordSize, kLegIndexRecordSize)) {
    return 1;
  }
  // XOR with the key, repeated from its beginning whenever it runs out. The index counts over both
  // records as one run. The key must already be loaded.
  for (std::size_t i = 0; i < 2 * kLegIndexRecordSize; ++i) {
    bytes[i] ^= t.trained.leg_index_key[i % kLegIndexKeySize];
  }
  return 0;
}

// Swaps the two halves of each byte and inverts the bits: 0x12 becomes 0x21, then 0xDE. Done twice
// it gives the original byte back.
void SwapInvertNibbles(uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned b = bytes[i];
    bytes[i] = static_cast<uint8_t>(~((b >> 4) | (b << 4)));
  }
}

namespace {

// A first of 1 above a last of 0 makes the range of each length empty.
void EmptyDictionary(BrainDictionary& d) {
  d.count = 0;
  for (int i = 0; i < kBrainLengthSlots; ++i) {
    d.first[i] = 1;
    d.last[i] = 0;
  }
}

// Reads `size` bytes and unscrambles them.
bool ReadScrambled(DataFile& file, void* out, std::size_t size) {
  if (!file.ReadExact(out, size)) return false;
  SwapInvertNibbles(static_cast<uint8_t*>(out), size);
  return true;
}

}  // namespace

void LoadBrainDictionary(const char* folder) {
  BrainDictionary& d = MutableOcrTables().brain;
  EmptyDictionary(d);
  DataFile file(folder, kBrainFileName);
  if (!file.is_open()) return;
  int32_t count = 0;
  int32_t first[kBrainLengthSlots];
  int32_t last[kBrainLengthSlots];
  // The chain stops at the first failure, so the count is checked before it sizes the read of the
  // entries. These go straight into the dictionary, but with its count still 0 a partial read
  // leaves it empty.
  if (!ReadScrambled(file, &count, sizeof count) || count < 0 || count > kBrainEntryRoom ||
      !ReadScrambled(file, first, sizeof first) || !ReadScrambled(file, last, sizeof last) ||
      !ReadScrambled(file, d.entry, static_cast<std::size_t>(count) * sizeof(BrainEntry))) {
    return;  // refused: the dictionary stays empty
  }
  // Ends both texts of an entry by force, as the file may fill them to the last byte.
  for (int i = 0; i < count; ++i) {
    d.entry[i].word[kBrainWordSize - 1] = '\0';
    d.entry[i].corrected[kBrainWordSize - 1] = '\0';
  }
  // The ranges and the count are taken over only once everything has been read.
  std::memcpy(d.first, first, sizeof first);
  std::memcpy(d.last, last, sizeof last);
  d.count = count;
}

}  // namespace mirrit::travel
