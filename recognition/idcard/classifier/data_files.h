// The ID-card engine's data files and their loaders.
//
// Files read from the data folder:
//   idcdic.dat   character prototypes, exactly kIdcDictionarySize bytes.
//   Dst1.dat     pair lists, at most kPairFileSize bytes.
//   Dst2.dat     pair index, at most kPairFileSize bytes.
//   places.dat   the country's place list (postprocess/place_list.h), loaded
//                by its own loader and optional.
//   trained.dat  the projection weights and the two extra prototype sets that
//                match the prototypes of idcdic.dat (layout: trained_file.h).
//                It holds sections of other engines too; only the sections
//                named in idcard_trained_sections.h are read here.
//
// The loaded bytes live in engine-wide buffers (idcard_model.h): zero before
// the first load, read-only afterwards, kept until the process ends. Loading
// is not thread-safe; the engine initialisation calls the loaders once.
#pragma once

#include <cstddef>

namespace mirrit::idcard {

inline constexpr char kIdcDictionaryFileName[] = "idcdic.dat";
inline constexpr char kPairListsFileName[] = "Dst1.dat";
inline constexpr char kPairIndexFileName[] = "Dst2.dat";

// Regions of idcdic.dat (offsets and sizes in bytes).
inline constexpr std::size_t kHanziPrototypesOffset = 0;
inline constexpr std::size_t kHanziPrototypesSize = 6721 * 64;  // 430,144
inline constexpr std::size_t kAlnumPrototypesOffset = 430144;
inline constexpr std::size_t kAlnumPrototypesSize = 33 * 64;  // 2,112
inline constexpr std::size_t kHanziSubPrototypesOffset = 432256;
inline constexpr std::size_t kHanziSubPrototypesSize = 6721 * 256;  // 1,720,576
inline constexpr std::size_t kAlnumSubPrototypesOffset = 2152832;
inline constexpr std::size_t kAlnumSubPrototypesSize = 33 * 512;  // 16,896
inline constexpr std::size_t kIdcDictionarySize = 2169728;
inline constexpr int kHanziSubPrototypeCount = 4;  // per hanzi class
inline constexpr int kAlnumSubPrototypeCount = 8;  // per alphanumeric class

// Room of each pair dictionary buffer. The generator writes both files at
// exactly this size; a shorter file is accepted (the rest of its buffer stays
// zero), a longer one is refused.
inline constexpr std::size_t kPairFileSize = 20000;

// Loads idcdic.dat from `folder` (no trailing separator needed) together with
// the ID-card sections of trained.dat, then marks the excluded and name class
// lists in the class prior table.
// Returns 0 on success; 1 when a file cannot be opened or read, when
// idcdic.dat is not exactly kIdcDictionarySize bytes, or when trained.dat
// lacks a section or holds one of the wrong size. On failure nothing changes.
int LoadIdcDictionary(const char* folder);

// Loads Dst1.dat and Dst2.dat from `folder` into the pair dictionary.
// Returns 0 on success; 1 when either file cannot be opened or read, or is
// longer than kPairFileSize. On failure nothing changes and no file is left
// open.
int LoadPairDictionary(const char* folder);

}  // namespace mirrit::idcard
