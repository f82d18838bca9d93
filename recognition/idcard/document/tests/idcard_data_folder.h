// Test support: a private data folder holding the ID-card engine's data files
// at their exact sizes, with generated contents, and ways to spoil one.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/testing/temp_dir.h"
#include "recognition/idcard/classifier/data_files.h"
#include "recognition/idcard/classifier/idcard_trained_sections.h"
#include "recognition/shared/trained_file.h"

namespace mirrit::testing {

// Fills a temporary directory with the three plain data files and one trained file of four tagged
// sections, so that a test can hand path() to the engine and damage one file first. The
// constructor writes everything, and Remove, Resize and Write then change single files by the name
// that File joins to the folder. The contents are only generated patterns, while the sizes come
// from the engine's own constants. folder_ has to stay declared before path_, which is initialised
// from it.
class IdCardDataFolder {
 public:
  IdCardDataFolder() { WriteAll(); }
  IdCardDataFolder(const IdCardDataFolder&) = delete;
  IdCardDataFolder& operator=(const IdCardDataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

  // Writes every file at its size.
  void WriteAll() {
    Write(idcard::kIdcDictionaryFileName, Bytes(idcard::kIdcDictionarySize, 3));
    Write(idcard::kPairListsFileName, Bytes(idcard::kPairFileSize, 5));
    Write(idcard::kPairIndexFileName, Bytes(idcard::kPairFileSize, 7));
    shared::TrainedFileWriter trained;
    trained.Add(idcard::kProjectionSectionTag, Bytes(idcard::kProjectionWeightsSize, 11));
    trained.Add(idcard::kExtraHanziSectionTag, Bytes(idcard::kExtraHanziPrototypesSize, 13));
    trained.Add(idcard::kExtraDigitSectionTag, Bytes(idcard::kExtraDigitPrototypesSize, 17));
    trained.Add(idcard::kSerifHanziSectionTag, Bytes(idcard::kSerifHanziPrototypesSize, 19));
    trained.Write(File(shared::kTrainedFileName));
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    // Truncating replaces a file's old contents, so a second WriteAll brings a shortened or
    // lengthened file back to its size.
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void Remove(const std::string& name) const { std::filesystem::remove(File(name)); }
  void Resize(const std::string& name, std::size_t size) const { std::filesystem::resize_file(File(name), size); }

  static std::vector<uint8_t> Bytes(std::size_t size, int seed) {
    std::vector<uint8_t> bytes(size);
    // The cast keeps the low byte: with seed 3 the bytes run 3, 6, 9, and index 85 gives 258,
    // stored as 2.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * seed + seed);
    return bytes;
  }

 private:
  korvan::testing::TempDir folder_{"mirrit-data"};
  const std::filesystem::path path_ = folder_.path();
};

}  // namespace mirrit::testing
