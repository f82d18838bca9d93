// Sections of trained.dat (recognition/shared/trained_file.h)
// that the travel-document engine reads. They hold the trained tables that
// must match the prototypes of hitking.dat and dragon.dat and the key that
// legindex.dat was scrambled with; the model generator writes them together
// with those files. Each section must be present with exactly the size
// given; integers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mirrit::travel {

// LatinProjection: 64 rows of 768 signed bytes; row k weighs the feature
// block into output byte k.
inline constexpr char kLatinProjectionTag[] = "TVLPROJ";
inline constexpr std::size_t kLatinProjectionSize = 64 * 768;  // 49,152

// ExtraLatinPrototypes: 10 glyph vectors for second shapes of the classes
// "3", "M", "4", "W", "N", "7", "Y", "Y", "0", "N", in this order.
inline constexpr char kExtraLatinTag[] = "TVLXTRA";
inline constexpr std::size_t kExtraLatinSize = 10 * 64;  // 640

// Start positions of the hanzi sub-prototypes of dragon.dat's third table:
// 8,832 uint32, class c owning positions start[c] to start[c + 1] - 1.
// Ascending, the last at most 96,797.
inline constexpr char kHanziStartTag[] = "TVHSTART";
inline constexpr std::size_t kHanziStartSize = 8832 * 4;  // 35,328

// ClassPriors: one signed byte per class number 0-9003.
inline constexpr char kClassPriorsTag[] = "TVPRIOR";
inline constexpr std::size_t kClassPriorsSize = 9004;

// ClusterMembers: 97 ascending start positions (cluster k owns members
// start[k] to start[k + 1] - 1, the last at most 31,480), one spare entry,
// then 31,480 member class numbers (0-8794), all uint16. Member m owns
// cluster prototype m of hitking.dat.
inline constexpr char kClusterMembersTag[] = "TVCLUST";
inline constexpr std::size_t kClusterMembersSize = (98 + 31480) * 2;  // 63,156

// SpecialHanziPrototypes: 3 glyph vectors for the classes 2230, 1544, 3632.
inline constexpr char kSpecialHanziTag[] = "TVSPHZ";
inline constexpr std::size_t kSpecialHanziSize = 3 * 64;

// SymbolPrototypes: 16 glyph vectors for the classes 8875, 9177, 8995, 9176,
// 8903, 8918, 8905, 8898, 8882, 9173, 8910, 9171, 9170, 8928, 8927, 9169.
inline constexpr char kSymbolPrototypesTag[] = "TVSYMB";
inline constexpr std::size_t kSymbolPrototypesSize = 16 * 64;

// The 256-byte key that legindex.dat's bytes are combined with (byte i with
// key byte i mod 256, by exclusive-or).
inline constexpr char kLegIndexKeyTag[] = "TVLGKEY";
inline constexpr std::size_t kLegIndexKeySize = 256;

// ModelScale: one uint32, the model's distance scale k in thousandths
// (1000 = 1), 100 to 100,000. The character decision rules compare scores
// with fixed numbers chosen for a model whose distances run k times below
// this one's; the classifier operations multiply every distance they hand
// to the decision code by k. The generator writes it from its own held-out
// measurement.
inline constexpr char kModelScaleTag[] = "TVSCALE";
inline constexpr std::size_t kModelScaleSize = 4;
inline constexpr uint32_t kModelScaleMin = 100;
inline constexpr uint32_t kModelScaleMax = 100000;
inline constexpr uint32_t kModelScaleUnit = 1000;

}  // namespace mirrit::travel
