// Loaders of the travel-document recogniser's data files. Each takes the
// data folder (no trailing separator) and fills the process-wide tables
// (ocr_tables.h). They are run once, in this order, by the engine
// initialisation: LoadClassifierTables, LoadCategoryTables,
// LoadTravelTrainedTables, LoadLegIndex, then LoadBrainDictionary.
//
// Every read is bounded by its table. A required file that is missing,
// shorter than its layout or longer than its table's room answers 1; the
// tables may then hold part of the file, and the engine stays uninitialised.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mirrit::travel {

inline constexpr char kHitkingFileName[] = "hitking.dat";
inline constexpr char kDragonFileName[] = "dragon.dat";
inline constexpr char kCatftrFileName[] = "catftr.dat";
inline constexpr char kCatlegFileName[] = "catleg.dat";
inline constexpr char kLegIndexFileName[] = "legindex.dat";
inline constexpr char kBrainFileName[] = "brain.dat";

// Sizes of the parts read from each file, in bytes.
inline constexpr std::size_t kHitkingCentresSize = 6144;
inline constexpr std::size_t kHitkingPrototypesSize = 2014720;
inline constexpr std::size_t kDragonLatinSize = 11072;
inline constexpr std::size_t kDragonLatinSubSize = 177152;
inline constexpr std::size_t kDragonHanziSubSize = 6195008;
inline constexpr std::size_t kLegIndexRecordSize = 9004;  // two records

// hitking.dat (cluster centres, cluster prototypes) and dragon.dat (Latin
// prototypes, Latin and hanzi sub-prototypes): 0, or 1 when either cannot
// be opened or is shorter than its parts. Longer files are read as far as
// the parts go.
int LoadClassifierTables(const char* folder);

// catftr.dat (pair lists) and catleg.dat (pair index), both opened before
// either is read: 0, or 1 when either cannot be opened or is longer than
// 18,400 bytes (its table's room; nothing of it is kept then).
int LoadCategoryTables(const char* folder);

// The travel sections of trained.dat (travel_trained_sections.h): 0, or 1
// when the file cannot be read, a section is missing or has the wrong size,
// or a start table is not ascending inside its prototypes or a member class
// is out of range.
int LoadTravelTrainedTables(const char* folder);

// legindex.dat: two records of 9,004 bytes into the code index, then each
// byte i combined by exclusive-or with byte i mod 256 of the trained key
// (load trained.dat first). 0, or 1 when it cannot be opened or is short.
int LoadLegIndex(const char* folder);

// brain.dat, the optional word dictionary, every part stored through
// SwapInvertNibbles. When the file is missing, or is refused (count negative
// or over 2,048 entries, shorter than its count says), the dictionary is
// left empty: every first index 1, every last index 0, count 0. Fields of
// each entry are forced to end with a zero byte.
void LoadBrainDictionary(const char* folder);

// Exchanges the two 4-bit halves of each of the n bytes and inverts all
// eight bits. Applying it twice restores the bytes.
void SwapInvertNibbles(uint8_t* bytes, std::size_t n);

}  // namespace mirrit::travel
