// trained.dat: the trained tables that must match the prototypes of the
// other data files (projection weights, extra prototype sets, and the
// travel engine's trained tables). One file in the data folder, written by
// the model generator together with the prototype files.
//
// Layout (all integers little-endian):
//   offset 0   8 bytes  magic "MRTRAIN1"
//   offset 8   uint32   number of sections N (at most kTrainedMaxSections)
//   offset 12  uint32   0 (reserved)
//   offset 16  N directory entries of 16 bytes each:
//                8 bytes  tag: ASCII, zero-padded, unique in the file
//                uint32   offset of the section from the start of the file
//                uint32   size of the section in bytes
//   then the section bytes; every section lies after the directory and
//   inside the file. Sections may come in any order. Readers look up the
//   tags they know and ignore the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirrit::shared {

inline constexpr char kTrainedFileName[] = "trained.dat";
inline constexpr char kTrainedMagic[8] = {'M', 'R', 'T', 'R', 'A', 'I', 'N', '1'};
inline constexpr std::size_t kTrainedHeaderSize = 16;
inline constexpr std::size_t kTrainedDirectoryEntrySize = 16;
inline constexpr std::size_t kTrainedTagSize = 8;
inline constexpr std::uint32_t kTrainedMaxSections = 64;
// Files larger than this are refused before they are read.
inline constexpr std::size_t kTrainedMaxFileSize = 64u << 20;

// A trained.dat read whole into memory and validated. Immutable.
class TrainedFile {
 public:
  // Reads and validates the file at `path`. Returns nullopt when it cannot be
  // opened or read, is larger than kTrainedMaxFileSize, or is malformed (bad
  // magic, too many sections, a section outside the file or overlapping the
  // directory, a duplicate tag).
  static std::optional<TrainedFile> Read(const std::string& path);

  // Parses file bytes already in memory; same checks as Read.
  static std::optional<TrainedFile> Parse(std::vector<std::uint8_t> bytes);

  // The bytes of the section `tag` (at most kTrainedTagSize characters), or
  // nullopt when the file has no such section. The span stays valid while
  // this object lives and is not moved from.
  std::optional<std::span<const std::uint8_t>> Section(std::string_view tag) const;

 private:
  struct Entry {
    std::string tag;
    std::uint32_t offset;
    std::uint32_t size;
  };
  TrainedFile(std::vector<std::uint8_t> bytes, std::vector<Entry> entries)
      : bytes_(std::move(bytes)), entries_(std::move(entries)) {}

  std::vector<std::uint8_t> bytes_;
  std::vector<Entry> entries_;
};

// Builds a trained.dat: add sections, then Write or Bytes.
class TrainedFileWriter {
 public:
  // Adds a section. Returns false (and adds nothing) when the tag is empty,
  // longer than kTrainedTagSize, already present, or the section limit is
  // reached.
  bool Add(std::string_view tag, std::span<const std::uint8_t> bytes);

  // The whole file as bytes.
  std::vector<std::uint8_t> Bytes() const;

  // Writes the file; returns false when it cannot be written completely.
  bool Write(const std::string& path) const;

 private:
  struct Pending {
    std::string tag;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Pending> sections_;
};

}  // namespace mirrit::shared
