// Read-only tables of the travel-document character recogniser: what the
// data files of the data folder hold (data_file_loaders.h) and the trained
// tables of trained.dat (travel_trained_sections.h).
//
// One instance per process, allocated zeroed on first use and kept until the
// process ends. The loaders fill it once during engine initialisation; it is
// read-only afterwards. Not thread-safe: the engine is single-threaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/model/travel_trained_sections.h"

namespace mirrit::travel {

inline constexpr std::size_t kGlyphVectorSize = 64;

// hitking.dat
inline constexpr int kClusterCentreCount = 96;
inline constexpr int kClusterPrototypeCount = 31480;
// dragon.dat
inline constexpr int kLatinSubPerClass = 16;
inline constexpr int kHanziSubPrototypeCount = 96797;
// catftr.dat / catleg.dat: room of each table in bytes.
inline constexpr std::size_t kPairTableBytes = 18400;
inline constexpr std::size_t kPairTableWords = kPairTableBytes / 2;
inline constexpr uint16_t kPairListEnd = 0xFFFF;
// legindex.dat: one 16-bit code per class number.
inline constexpr int kCodeIndexEntries = kClassNumberCount;
// brain.dat
inline constexpr int kBrainWordSize = 32;
inline constexpr int kBrainLengthSlots = 32;
inline constexpr int kBrainEntryRoom = 2048;

struct BrainEntry {
  char word[kBrainWordSize];       // recognised word, zero-terminated
  char corrected[kBrainWordSize];  // the word that replaces it
};

struct BrainDictionary {
  int32_t count;                     // entries loaded
  int32_t first[kBrainLengthSlots];  // first entry per word length
  int32_t last[kBrainLengthSlots];   // last entry per word length
  BrainEntry entry[kBrainEntryRoom];
};

// Trained tables that must match the prototypes (from trained.dat).
inline constexpr int kLatinFeatureCount = 768;
inline constexpr int kExtraLatinCount = 10;
inline constexpr int kHanziStartEntries = 8832;  // classes 0-8830 and the end
inline constexpr int kClusterStartEntries = 98;  // 97 starts and one spare
inline constexpr int kSpecialHanziCount = 3;
inline constexpr int kSymbolPrototypeCount = 16;

struct TrainedTravelTables {
  // Read in rows of 32 bytes for every Latin glyph: a cache line's start.
  alignas(64) int8_t latin_projection[kGlyphVectorSize][kLatinFeatureCount];
  uint8_t extra_latin[kExtraLatinCount][kGlyphVectorSize];
  uint32_t hanzi_sub_start[kHanziStartEntries];  // ascending, <= 96,797
  int8_t class_priors[kClassNumberCount];
  uint16_t cluster_start[kClusterStartEntries];      // ascending, <= 31,480
  uint16_t cluster_members[kClusterPrototypeCount];  // classes 0-8794
  uint8_t special_hanzi[kSpecialHanziCount][kGlyphVectorSize];
  uint8_t symbol_prototypes[kSymbolPrototypeCount][kGlyphVectorSize];
  uint8_t leg_index_key[kLegIndexKeySize];
  uint32_t model_scale;  // thousandths; 0 until loaded, read as 1000
};

// Aligned to the processor's cache lines, so that each 64-byte prototype
// row is read as one line instead of two.
inline constexpr std::size_t kPrototypeRowAlignment = 64;
static_assert(kGlyphVectorSize == kPrototypeRowAlignment);

struct alignas(kPrototypeRowAlignment) OcrTables {
  uint8_t cluster_centres[kClusterCentreCount][kGlyphVectorSize];
  uint8_t cluster_prototypes[kClusterPrototypeCount][kGlyphVectorSize];
  uint8_t latin_prototypes[kLatinClassCount][kGlyphVectorSize];
  uint8_t latin_sub_prototypes[kLatinClassCount * kLatinSubPerClass][kGlyphVectorSize];
  uint8_t hanzi_sub_prototypes[kHanziSubPrototypeCount][kGlyphVectorSize];

  uint16_t pair_index[kPairTableWords];  // catleg.dat
  std::size_t pair_index_bytes;          // bytes loaded
  uint16_t pair_lists[kPairTableWords];  // catftr.dat
  std::size_t pair_lists_bytes;

  uint16_t code_index[kCodeIndexEntries];  // legindex.dat, unscrambled

  BrainDictionary brain;
  TrainedTravelTables trained;
};

// The process-wide tables (zero until loaded).
OcrTables& MutableOcrTables();
const OcrTables& Tables();

// The pair lists of class `cls`: the classes that may follow it (`second`
// false) or stand before it (`second` true), without the end mark. Every
// position counts 16-bit words: catleg.dat gives the start of the class's
// record in catftr.dat; the record holds the offset of its second list from
// the record's start, one unused word, the first list and, at that offset,
// the second list, each ended by 0xFFFF. Empty
// when the class is beyond the loaded index, its record or its list lies
// outside the loaded lists, or the list has no end mark inside them. The
// span stays valid for the life of the process.
std::span<const uint16_t> PairList(int cls, bool second);

// Corrected form of `word` from the dictionary, or nullptr when the word is
// not there (or is 32 bytes or longer). Searches the entries of the word's
// length, which are sorted in ascending byte order; indexes outside the
// loaded entries are never read. The result points into the tables.
const char* LookupDictionaryWord(const char* word);

}  // namespace mirrit::travel
