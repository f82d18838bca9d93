// Test fixture: a fresh folder under /tmp holding a complete, correctly
// sized set of the travel engine's data files, which single tests then
// shorten, grow or remove. Removed with everything in it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/testing/temp_dir.h"
#include "recognition/shared/trained_file.h"
#include "recognition/travel/model/data_file_loaders.h"
#include "recognition/travel/model/travel_trained_sections.h"

namespace mirrit::travel::testing {

class TravelDataFolder {
 public:
  TravelDataFolder() = default;
  TravelDataFolder(const TravelDataFolder&) = delete;
  TravelDataFolder& operator=(const TravelDataFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void Remove(const std::string& name) const { std::filesystem::remove(File(name)); }
  void Resize(const std::string& name, std::uintmax_t size) const { std::filesystem::resize_file(File(name), size); }

  // Bytes whose value at i is (i * 7 + salt) mod 251: recognisable content.
  static std::vector<uint8_t> Pattern(std::size_t size, unsigned salt) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 7 + salt) % 251);
    return bytes;
  }

  // The key the test writes into trained.dat.
  static std::vector<uint8_t> LegKey() { return Pattern(kLegIndexKeySize, 99); }

  // Sections of a valid trained.dat; tests may replace one before writing.
  static std::vector<std::pair<std::string, std::vector<uint8_t>>> TrainedSections() {
    std::vector<uint8_t> starts(kHanziStartSize);
    for (std::size_t c = 0; c < 8832; ++c) {  // 5 sub-prototypes per class, capped
      uint32_t v = static_cast<uint32_t>(c * 5 < 96797 ? c * 5 : 96797);
      for (int b = 0; b < 4; ++b) starts[4 * c + b] = static_cast<uint8_t>(v >> (8 * b));
    }
    std::vector<uint8_t> clusters(kClusterMembersSize);
    auto put16 = [&](std::size_t i, unsigned v) {
      clusters[2 * i] = static_cast<uint8_t>(v);
      clusters[2 * i + 1] = static_cast<uint8_t>(v >> 8);
    };
    for (unsigned k = 0; k < 97; ++k) put16(k, k * 31480 / 96);
    put16(97, 0);
    for (unsigned m = 0; m < 31480; ++m) put16(98 + m, m % 8795);
    return {
        {kLatinProjectionTag, Pattern(kLatinProjectionSize, 1)},
        {kExtraLatinTag, Pattern(kExtraLatinSize, 2)},
        {kHanziStartTag, starts},
        {kClassPriorsTag, std::vector<uint8_t>(kClassPriorsSize, 0)},
        {kClusterMembersTag, clusters},
        {kSpecialHanziTag, Pattern(kSpecialHanziSize, 3)},
        {kSymbolPrototypesTag, Pattern(kSymbolPrototypesSize, 4)},
        {kLegIndexKeyTag, LegKey()},
        {kModelScaleTag, {0x34, 0x08, 0, 0}},  // k = 2.1
    };
  }

  void WriteTrained(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& sections) const {
    shared::TrainedFileWriter writer;
    for (const auto& [tag, bytes] : sections) writer.Add(tag, bytes);
    writer.Write(File(shared::kTrainedFileName));
  }

  // legindex.dat holding `codes` (9,004 values) scrambled with LegKey().
  void WriteLegIndex(const std::vector<uint16_t>& codes) const {
    std::vector<uint8_t> bytes(2 * kLegIndexRecordSize);
    const std::vector<uint8_t> key = LegKey();
    for (std::size_t i = 0; i < codes.size() && 2 * i + 1 < bytes.size(); ++i) {
      bytes[2 * i] = static_cast<uint8_t>(codes[i]);
      bytes[2 * i + 1] = static_cast<uint8_t>(codes[i] >> 8);
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= key[i % key.size()];
    Write(kLegIndexFileName, bytes);
  }

  // Every required file at its exact size (brain.dat is left out).
  void WriteRequired() const {
    Write(kHitkingFileName, Pattern(kHitkingCentresSize + kHitkingPrototypesSize, 5));
    Write(kDragonFileName, Pattern(kDragonLatinSize + kDragonLatinSubSize + kDragonHanziSubSize, 6));
    Write(kCatftrFileName, {0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF});
    Write(kCatlegFileName, {0x00, 0x00});
    WriteTrained(TrainedSections());
    std::vector<uint16_t> codes(9004);
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<uint16_t>(0xB0A1 + i);
    WriteLegIndex(codes);
  }

 private:
  korvan::testing::TempDir folder_{"travel"};
  const std::string path_ = folder_.path().string();
};

}  // namespace mirrit::travel::testing
